/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

namespace trafocalc {

// Appends one item text to list 1…5 (Combo1…Combo5).
using AppendItemFunction = std::function<void(int list, std::string_view text)>;

// Appends every item of the five choice lists, list by list, in order. The
// integer runs count with `itemCounter`, the fractional runs with `itemValue`,
// which accumulates the rounding errors of its additions: those decide where
// the 0.05 and 0.1 runs end. Afterwards the counters hold 510 and 10.5.
void FillInputLists(const AppendItemFunction& append, std::int16_t& itemCounter, double& itemValue,
                    std::string_view decimalSeparator);

// The item selected in each list when the window opens: 220 V, 12 V, 0.5 A,
// 3 cm², "Пластины".
inline constexpr std::array<int, 5> DefaultIndexes{138, 21, 9, 13, 1};

} // namespace trafocalc
