/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace trafocalc {

// The few operations Form1's logic needs from the window toolkit. Lists and
// result boxes are numbered from 1: Combo1…Combo5, Text1…Text5.
class Form1Controls {
public:
    virtual ~Form1Controls() = default;

    // Fills an empty list with its items, in order: the whole list at once, so a
    // toolkit can take it in one update.
    virtual void SetItems(int list, const std::vector<std::string>& texts) = 0;
    // Selects the item at a 0-based index. May raise the list's selection event.
    virtual void SelectItem(int list, int index) = 0;
    // The text of the selected item exactly as appended.
    virtual std::string SelectedText(int list) const = 0;
    // Shows a text in a result box; raises no event that Form1 handles.
    virtual void SetResultText(int box, std::string_view text) = 0;

protected:
    Form1Controls() = default;
    Form1Controls(const Form1Controls&) = default;
    Form1Controls& operator=(const Form1Controls&) = default;
};

} // namespace trafocalc
