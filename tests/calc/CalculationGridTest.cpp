/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#include "NumberText.h"
#include "WindingCalculator.h"

#include "ListValues.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace trafocalc {
namespace {

// A fingerprint of the exact bits of every result over millions of list
// combinations: every item of the output voltage, load current and core area
// lists crossed, with the input voltage and core type cycling through theirs.
// tests/calc/grid_fingerprint.py recomputes the recorded value independently. It
// must come out the same with any compiler, optimisation level and -march.
TEST(CalculationGrid, ResultBitsAreTheRecordedOnes) {
    std::vector<double> lists[4];
    for (int list = 0; list < 4; ++list) {
        for (double v : testing_support::ListValues(list)) {
            // The calculation receives the value read back from the item text.
            lists[list].push_back(*ParseNumber(FormatNumber(v, "."), "."));
        }
    }
    std::uint64_t hash = 14695981039346656037u; // FNV-1a
    auto mix = [&hash](double v) {
        std::uint64_t bits = 0; // std::bit_cast, which Emscripten's libc++ lacks
        std::memcpy(&bits, &v, sizeof bits);
        for (int byte = 0; byte < 8; ++byte) {
            hash ^= (bits >> (8 * byte)) & 0xFF;
            hash *= 1099511628211u;
        }
    };
    std::uint64_t k = 0;
    for (double output : lists[1]) {
        for (double load : lists[2]) {
            for (double area : lists[3]) {
                const TransformerInputs in{lists[0][k % lists[0].size()], output, load, area,
                                           (k / 7) % 2 ? "Пластины" : "Лента"};
                const WindingResult r = CalculateWindings(in);
                for (double v : {r.Induction, r.WindingCurrent, r.Power, r.CurrentDensity,
                                 r.PrimaryTurns, r.PrimaryWireDiameter, r.SecondaryTurns,
                                 r.SecondaryWireDiameter, r.RecommendedCoreArea}) {
                    mix(v);
                }
                ++k;
            }
        }
    }
    EXPECT_EQ(k, 227u * 114u * 158u);
    EXPECT_EQ(hash, 13808024199708771887u);
}

} // namespace
} // namespace trafocalc
