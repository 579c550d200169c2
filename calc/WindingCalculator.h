/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#pragma once

#include <string>

namespace trafocalc {

// The five inputs chosen in the window; voltages in V, current in A, area in cm².
struct TransformerInputs {
    double InputVoltage = 0;
    double OutputVoltage = 0;
    double LoadCurrent = 0;
    double CoreArea = 0;
    std::string CoreTypeText; // "Лента" or "Пластины", UTF-8, as shown in the list
};

struct WindingResult {
    double Induction = 0;             // T
    double WindingCurrent = 0;        // A, of the secondary winding
    double Power = 0;                 // W
    double CurrentDensity = 0;        // A/mm²
    double PrimaryTurns = 0;          // whole
    double PrimaryWireDiameter = 0;   // mm, cut to two decimals
    double SecondaryTurns = 0;        // whole
    double SecondaryWireDiameter = 0; // mm, cut to two decimals
    double RecommendedCoreArea = 0;   // cm², cut to one decimal
};

// Pure: no state, no checks. Every input comes from the fixed lists, where all
// values are positive, so no divisor is zero and no root is of a negative number.
WindingResult CalculateWindings(const TransformerInputs& inputs);

} // namespace trafocalc
