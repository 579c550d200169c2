/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#pragma once

#include "Form1Controls.h"

#include <array>
#include <string>
#include <vector>

namespace trafocalc {

// Form1's controls as the page generator keeps them: what Form_Load puts in
// each list and box, written into the page so that it opens with the default
// case before any WebAssembly runs.
class PageControls final : public Form1Controls {
public:
    PageControls() = default;

    void SetItems(int list, const std::vector<std::string>& texts) override;
    void SelectItem(int list, int index) override;
    std::string SelectedText(int list) const override;
    void SetResultText(int box, std::string_view text) override;

    const std::vector<std::string>& Items(int list) const;
    int Selected(int list) const;
    const std::string& Result(int box) const;

private:
    std::array<std::vector<std::string>, 5> items_;
    std::array<int, 5> selected_{-1, -1, -1, -1, -1};
    std::array<std::string, 5> results_;
};

} // namespace trafocalc
