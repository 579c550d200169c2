/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#include "WindingCalculator.h"

#include <cfloat>
#include <cmath>

// Every result is cut after a chain of double operations whose last bit can
// decide a turn or a hundredth of a millimetre, so the evaluation must be plain
// IEEE double: no wider intermediates (x87) and, by the build flags, no fusing.
#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
#error "trafocalc needs double expressions evaluated in double precision (SSE2 or equivalent)"
#endif

namespace trafocalc {
namespace {

constexpr char PlatesText[] = "Пластины";
constexpr double PlatesInduction = 1.25;
constexpr double OtherInduction = 1.6;
constexpr double CurrentFactor = 1.5;
constexpr double PowerFactor = 1.25;
constexpr double DensityThreshold = 100;
constexpr double HighPowerDensity = 3;
constexpr double LowPowerDensity = 4;
constexpr double TurnFactor = 1 - 6 / 100.0; // the double nearest 0.94, for both windings
constexpr double AreaScale = 10000;          // cm² to m²
// The emf coefficient 4.44 times the 50 Hz mains frequency, as the double product.
constexpr double EmfConstant = 222.00000000000003;
static_assert(EmfConstant == 4.44 * 50);
static_assert(EmfConstant != 222.0);
constexpr double DiameterFactor = 1.13;
constexpr double CoreFactor = 1.3;

// Cuts a positive value to `scale` parts of a unit; the product is rounded as a
// double before the cut, which is what turns 5.6499999999999995 into 5.65.
double CutTo(double value, double scale) {
    return std::floor(value * scale) / scale;
}

} // namespace

WindingResult CalculateWindings(const TransformerInputs& inputs) {
    WindingResult r;
    r.Induction = inputs.CoreTypeText == PlatesText ? PlatesInduction : OtherInduction;
    r.WindingCurrent = inputs.LoadCurrent * CurrentFactor;
    r.Power = (inputs.OutputVoltage * r.WindingCurrent) * PowerFactor;
    r.CurrentDensity = r.Power >= DensityThreshold ? HighPowerDensity : LowPowerDensity;

    const double turnDivisor = (r.Induction * EmfConstant) * inputs.CoreArea;
    const double rawPrimaryTurns = ((TurnFactor * inputs.InputVoltage) * AreaScale) / turnDivisor;
    const double rawSecondaryTurns =
        ((TurnFactor * inputs.OutputVoltage) * AreaScale) / turnDivisor;
    // The primary wire is sized from the load current as chosen, not from the
    // winding current: that is the rule the users' tables are built on.
    const double rawPrimaryDiameter =
        std::sqrt(inputs.LoadCurrent / r.CurrentDensity) * DiameterFactor;
    const double rawSecondaryDiameter =
        std::sqrt(r.WindingCurrent / r.CurrentDensity) * DiameterFactor;
    const double rawCoreArea = std::sqrt(r.Power) * CoreFactor;

    r.PrimaryTurns = std::floor(rawPrimaryTurns);
    r.SecondaryTurns = std::floor(rawSecondaryTurns);
    r.PrimaryWireDiameter = CutTo(rawPrimaryDiameter, 100);
    r.SecondaryWireDiameter = CutTo(rawSecondaryDiameter, 100);
    r.RecommendedCoreArea = CutTo(rawCoreArea, 10);
    return r;
}

} // namespace trafocalc
