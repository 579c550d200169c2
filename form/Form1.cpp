/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#include "Form1.h"

#include "Form1Controls.h"
#include "InputLists.h"
#include "NumberText.h"
#include "WindingCalculator.h"

#include <array>
#include <cassert>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace trafocalc {

// Connects the five choice lists to the five result boxes through the Form1Controls interface.
// Form_Load fills the lists and selects the defaults while ListsReady is 0, then sets it to 1 and
// starts the first calculation. After that every selection event ends in Combo1_Click and so in
// Recalculate, which reads the selected texts back, computes and writes the results. Items and
// parsing share decimalSeparator_, so a formatted item can be read again. The controls are held by
// reference and must outlive the form.
Form1::Form1(Form1Controls& controls, std::string decimalSeparator)
    : controls_(controls), decimalSeparator_(std::move(decimalSeparator)) {}

void Form1::Form_Load() {
    fields_.ListsReady = 0;
    std::array<std::vector<std::string>, DefaultIndexes.size()> items;
    FillInputLists(
        [&items](int list, std::string_view text) {
            // Lists count from 1 and the array from 0. The text is copied into a string here, so
            // the view need not outlive the callback.
            items[static_cast<std::size_t>(list - 1)].emplace_back(text);
        },
        fields_.ItemCounter, fields_.ItemValue, decimalSeparator_);
    for (int list = 1; list <= static_cast<int>(items.size()); ++list) {
        controls_.SetItems(list, items[static_cast<std::size_t>(list - 1)]);
    }
    // Selection events raised meanwhile find the lists not ready and do nothing.
    for (int list = 1; list <= static_cast<int>(DefaultIndexes.size()); ++list) {
        controls_.SelectItem(list, DefaultIndexes[static_cast<std::size_t>(list - 1)]);
    }
    fields_.ListsReady = 1;
    // Called directly so that the default case appears even if the toolkit raised no selection
    // event; the flag must already be 1, or the call would do nothing.
    Combo1_Click();
}

// Whichever list changed, everything is recomputed from all five selections.
void Form1::Combo1_Click() {
    if (fields_.ListsReady == 1) {
        Recalculate();
    }
}
void Form1::Combo2_Click() {
    Combo1_Click();
}
void Form1::Combo3_Click() {
    Combo1_Click();
}
void Form1::Combo4_Click() {
    Combo1_Click();
}
void Form1::Combo5_Click() {
    Combo1_Click();
}

void Form1::ComboClick(int list) {
    switch (list) {
    case 1:
        Combo1_Click();
        break;
    case 2:
        Combo2_Click();
        break;
    case 3:
        Combo3_Click();
        break;
    case 4:
        Combo4_Click();
        break;
    case 5:
        Combo5_Click();
        break;
    default:
        break;
    }
}

void Form1::Recalculate() {
    std::array<std::optional<double>, 4> numbers;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        // Index 0 to 3 reads lists 1 to 4. List 5 holds the core type, which is passed on as text
        // and never parsed.
        numbers[i] =
            ParseNumber(controls_.SelectedText(static_cast<int>(i) + 1), decimalSeparator_);
    }
    const bool allRead = numbers[0] && numbers[1] && numbers[2] && numbers[3];
    // Every item comes from our own lists, so a text that does not read back is a
    // programming error. Show no result rather than one computed from a made-up input.
    assert(allRead && "a list item does not read back as a number");
    // With NDEBUG the assert is gone and this branch does the work. It returns before any
    // assignment, so fields_ keeps the values of the last successful calculation.
    if (!allRead) {
        for (int box = 1; box <= 5; ++box) {
            controls_.SetResultText(box, "");
        }
        return;
    }
    fields_.InputVoltage = *numbers[0];
    fields_.OutputVoltage = *numbers[1];
    fields_.LoadCurrent = *numbers[2];
    fields_.CoreArea = *numbers[3];

    const WindingResult r =
        CalculateWindings({fields_.InputVoltage, fields_.OutputVoltage, fields_.LoadCurrent,
                           fields_.CoreArea, controls_.SelectedText(5)});
    fields_.Induction = r.Induction;
    fields_.Power = r.Power;
    fields_.CurrentDensity = r.CurrentDensity;
    fields_.PrimaryTurns = r.PrimaryTurns;
    fields_.PrimaryWireDiameter = r.PrimaryWireDiameter;
    fields_.SecondaryTurns = r.SecondaryTurns;
    fields_.SecondaryWireDiameter = r.SecondaryWireDiameter;
    fields_.RecommendedCoreArea = r.RecommendedCoreArea;

    // The order is that of the boxes Text1 to Text5: shown[2], the secondary turns, goes to box 3.
    const double shown[] = {r.PrimaryTurns, r.PrimaryWireDiameter, r.SecondaryTurns,
                            r.SecondaryWireDiameter, r.RecommendedCoreArea};
    for (int box = 1; box <= 5; ++box) {
        controls_.SetResultText(box, FormatNumber(shown[box - 1], decimalSeparator_));
    }
}

} // namespace trafocalc
