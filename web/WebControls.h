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

// Form1's controls in the browser: the page's <select> elements Combo1…Combo5
// and read-only <input> elements Text1…Text5, reached through the few DOM
// operations of web/controls.js.
class WebControls final : public Form1Controls {
public:
    WebControls() = default;

    void SetItems(int list, const std::vector<std::string>& texts) override;
    void SelectItem(int list, int index) override;
    // The text of the option the page's list has selected, as it was appended.
    std::string SelectedText(int list) const override;
    void SetResultText(int box, std::string_view text) override;

private:
    std::array<std::vector<std::string>, 5> items_; // what each list was given
};

} // namespace trafocalc
