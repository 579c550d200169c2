/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#pragma once

#include <cstdint>
#include <string>

namespace trafocalc {

class Form1Controls;

// The calculator window's behaviour, free of any toolkit: fills the choice
// lists on load and recomputes all five results on every selection.
class Form1 {
public:
    // Fields in their declared order; all zero until the form loads.
    struct Fields {
        double InputVoltage = 0;
        double OutputVoltage = 0;
        double LoadCurrent = 0;
        double CurrentDensity = 0;
        double PrimaryWireDiameter = 0;
        double SecondaryWireDiameter = 0;
        double PrimaryTurns = 0;
        double SecondaryTurns = 0;
        double CoreArea = 0;
        double RecommendedCoreArea = 0;
        double Induction = 0;
        double Power = 0;
        std::int16_t ItemCounter = 0;
        double ItemValue = 0;
        std::int16_t ListsReady = 0; // 1 once the lists are filled and the defaults selected
    };

    // `decimalSeparator` is the user's, for every item and result text.
    Form1(Form1Controls& controls, std::string decimalSeparator);

    // The load event: fills the lists, selects the defaults, shows the default case.
    void Form_Load();
    // Selection events of Combo1…Combo5: each recomputes everything once loaded.
    void Combo1_Click();
    void Combo2_Click();
    void Combo3_Click();
    void Combo4_Click();
    void Combo5_Click();
    // The selection event of list 1…5, for front ends that know the list by
    // number; any other number is ignored.
    void ComboClick(int list);

    const Fields& fields() const { return fields_; }

private:
    void Recalculate();

    Form1Controls& controls_;
    std::string decimalSeparator_;
    Fields fields_;
};

} // namespace trafocalc
