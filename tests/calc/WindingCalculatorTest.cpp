/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#include "WindingCalculator.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace trafocalc {
namespace {

// Checks CalculateWindings against expected numbers down to the last bit. A parameterised suite
// compares five results for whole cases; the tests after it look at intermediate values, the core
// type text, the density threshold and which results an input can move. The core type reaches the
// calculation as text: Plates must match byte for byte, and the other texts tried here are treated
// like Tape.
constexpr const char* Plates = "Пластины";
constexpr const char* Tape = "Лента";

// The cases fill this by position, so reordering the fields would silently change what each
// expected number is compared with.
struct Shown {
    double PrimaryTurns;
    double PrimaryWireDiameter;
    double SecondaryTurns;
    double SecondaryWireDiameter;
    double RecommendedCoreArea;
};

// name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct CalcCase {
    const char* name;
    TransformerInputs inputs;
    Shown expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failing case;
// without it the output would be a dump of the struct's bytes.
void PrintTo(const CalcCase& c, std::ostream* os) {
    *os << c.name;
}

class CalculateWindingsResults : public testing::TestWithParam<CalcCase> {};

TEST_P(CalculateWindingsResults, GivesTheCutResults) {
    const CalcCase& c = GetParam();
    const WindingResult r = CalculateWindings(c.inputs);
    // Exact comparisons: the results are cut doubles, and the last bit matters.
    EXPECT_EQ(r.PrimaryTurns, c.expected.PrimaryTurns);
    EXPECT_EQ(r.PrimaryWireDiameter, c.expected.PrimaryWireDiameter);
    EXPECT_EQ(r.SecondaryTurns, c.expected.SecondaryTurns);
    EXPECT_EQ(r.SecondaryWireDiameter, c.expected.SecondaryWireDiameter);
    EXPECT_EQ(r.RecommendedCoreArea, c.expected.RecommendedCoreArea);
}

// Results are cut, not rounded: in the default case √(0.5 ÷ 4) × 1.13 is about 0.3995, and the
// expected primary diameter is 0.39. Zero turns is a valid result for a tiny output voltage, not
// an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, CalculateWindingsResults,
    testing::Values(
        CalcCase{"DefaultCasePlates", {220, 12, 0.5, 3, Plates}, {2484, 0.39, 135, 0.48, 4.3}},
        CalcCase{"DefaultCaseTape", {220, 12, 0.5, 3, Tape}, {1940, 0.39, 105, 0.48, 4.3}},
        CalcCase{"Output24Volts", {220, 24, 0.5, 3, Plates}, {2484, 0.39, 270, 0.48, 6.1}},
        // f × 111 is just below 104.34, so the whole decimal answer is not reached.
        CalcCase{"Input111VoltsOneSquareCmStaysBelow3760",
                 {111, 12, 0.5, 1, Plates},
                 {3759, 0.39, 406, 0.48, 4.3}},
        CalcCase{"Output111VoltsOneSquareCmStaysBelow3760",
                 {220, 111, 0.5, 1, Plates},
                 {7452, 0.46, 3759, 0.56, 13.2}},
        CalcCase{"Input111VoltsTenSquareCmStaysBelow376",
                 {111, 12, 0.5, 10, Plates},
                 {375, 0.39, 40, 0.48, 4.3}},
        CalcCase{"Input111VoltsTapeTenthSquareCmStaysBelow29375",
                 {111, 12, 0.5, 0.1, Tape},
                 {29374, 0.39, 3175, 0.48, 4.3}},
        // √(75 ÷ 3) × 1.13 is 5.6499999999999995, × 100 rounds to exactly 565.
        CalcCase{"Load75AmpsHighPowerDiameterRoundsUpTo565",
                 {220, 12, 75, 3, Plates},
                 {2484, 5.65, 135, 6.91, 53.4}},
        CalcCase{"TinyOutputGivesZeroTurns", {220, 0.5, 0.05, 500, Tape}, {11, 0.12, 0, 0.15, 0.2}},
        CalcCase{"ExtremeInputs",
                 {1000, 1000, 500, 0.1, Plates},
                 {338738, 14.58, 338738, 17.86, 1258.7}}),
    [](const testing::TestParamInfo<CalcCase>& param) { return param.param.name; });

TEST(CalculateWindings, DefaultCaseIntermediateValues) {
    const WindingResult r = CalculateWindings({220, 12, 0.5, 3, Plates});
    EXPECT_EQ(r.Induction, 1.25);
    EXPECT_EQ(r.WindingCurrent, 0.75);
    // The power agrees with 12 V × 0.75 A × 1.25, where 0.75 A is the load current of 0.5 A times
    // 1.5.
    EXPECT_EQ(r.Power, 11.25);
    EXPECT_EQ(r.CurrentDensity, 4);
}

TEST(CalculateWindings, InductionIsForPlatesTextOnly) {
    struct Row {
        std::string coreType;
        double induction;
    };
    // Case and a trailing space both count, so near misses of the plates text get 1.6, as does an
    // empty text.
    for (const Row& row : {Row{Plates, 1.25}, Row{Tape, 1.6}, Row{"", 1.6}, Row{"пластины", 1.6},
                           Row{"Пластины ", 1.6}}) {
        EXPECT_EQ(CalculateWindings({220, 12, 0.5, 3, row.coreType}).Induction, row.induction)
            << '"' << row.coreType << '"';
    }
}

TEST(CalculateWindings, DensityThresholdAtOneHundredWatts) {
    struct Row {
        const char* name;
        double outputVoltage;
        double loadCurrent;
        double power;
        double density;
    };
    // The threshold belongs to the lower density: 99.9375 still gives 4, while exactly 100 gives
    // 3. For the first row, 0.65 × 1.5 × 82 × 1.25 is 99.9375.
    const Row rows[] = {
        {"JustBelowFromLists", 82, 0.65, 99.9375, 4},
        {"JustAboveFromLists", 97, 0.55, 100.03125, 3},
        // 2/3 × 1.5 rounds to exactly 1, so the power is exactly 100.
        {"ExactlyOneHundred", 80, 2.0 / 3.0, 100, 3},
    };
    for (const Row& row : rows) {
        const WindingResult r =
            CalculateWindings({220, row.outputVoltage, row.loadCurrent, 3, Plates});
        EXPECT_EQ(r.Power, row.power) << row.name;
        EXPECT_EQ(r.CurrentDensity, row.density) << row.name;
    }
}

// Which results each input may move; every other result must stay as it is.
TEST(CalculateWindings, EachInputMovesOnlyItsResults) {
    const TransformerInputs base{220, 12, 0.5, 3, Plates};
    const WindingResult b = CalculateWindings(base);
    struct Row {
        const char* name;
        TransformerInputs changed;
        // diameters stands for both wires, which must move or stay together.
        bool primaryTurns, diameters, secondaryTurns, core;
    };
    // The output voltage goes to 130 because it affects the diameters only through the density:
    // the power becomes 0.75 × 130 × 1.25 = 121.875, past 100. At 24 V it would be 22.5 and the
    // wires would stay the same. A load of 2 gives only 45, so there the diameters move through
    // the current itself.
    const Row rows[] = {
        {"CoreType", {220, 12, 0.5, 3, Tape}, true, false, true, false},
        {"CoreArea", {220, 12, 0.5, 5, Plates}, true, false, true, false},
        {"InputVoltage", {380, 12, 0.5, 3, Plates}, true, false, false, false},
        {"OutputVoltage", {220, 130, 0.5, 3, Plates}, false, true, true, true},
        {"LoadCurrent", {220, 12, 2, 3, Plates}, false, true, false, true},
    };
    for (const Row& row : rows) {
        const WindingResult r = CalculateWindings(row.changed);
        // Comparing "has changed" with the flag catches both an unwanted change and a missing one.
        EXPECT_EQ(r.PrimaryTurns != b.PrimaryTurns, row.primaryTurns) << row.name;
        EXPECT_EQ(r.SecondaryTurns != b.SecondaryTurns, row.secondaryTurns) << row.name;
        EXPECT_EQ(r.PrimaryWireDiameter != b.PrimaryWireDiameter, row.diameters) << row.name;
        EXPECT_EQ(r.SecondaryWireDiameter != b.SecondaryWireDiameter, row.diameters) << row.name;
        EXPECT_EQ(r.RecommendedCoreArea != b.RecommendedCoreArea, row.core) << row.name;
    }
}

// Crossing the density threshold through the output voltage changes both wires.
TEST(CalculateWindings, OutputVoltageChangesDiametersThroughDensity) {
    // The load is the same in both calls, so the winding current is too. One volt more lifts the
    // power from 99.9375 to 101.15625, and the lower density then asks for thicker wire.
    const WindingResult low = CalculateWindings({220, 82, 0.65, 3, Plates});
    const WindingResult high = CalculateWindings({220, 83, 0.65, 3, Plates});
    EXPECT_EQ(low.CurrentDensity, 4);
    EXPECT_EQ(high.CurrentDensity, 3);
    EXPECT_LT(low.PrimaryWireDiameter, high.PrimaryWireDiameter);
    EXPECT_LT(low.SecondaryWireDiameter, high.SecondaryWireDiameter);
}

} // namespace
} // namespace trafocalc
