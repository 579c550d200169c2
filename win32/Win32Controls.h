/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#pragma once

#include "Form1Controls.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

struct HWND__;
using HWND = HWND__*;

namespace trafocalc {

// Form1's controls in the Windows program: the combo boxes Combo1…Combo5 and
// the read-only edit boxes Text1…Text5, reached with plain window messages.
// Texts cross between Form1's UTF-8 and Windows' UTF-16 here and nowhere else.
class Win32Controls final : public Form1Controls {
public:
    Win32Controls() = default;

    // The window handles of ComboN and TextN, once the window has made them.
    void SetList(int list, HWND combo);
    void SetBox(int box, HWND edit);

    void SetItems(int list, const std::vector<std::string>& texts) override;
    void SelectItem(int list, int index) override;
    std::string SelectedText(int list) const override;
    void SetResultText(int box, std::string_view text) override;

    static std::wstring Wide(std::string_view utf8);
    static std::string Utf8(std::wstring_view wide);

private:
    std::array<HWND, 5> lists_{};
    std::array<HWND, 5> boxes_{};
};

} // namespace trafocalc
