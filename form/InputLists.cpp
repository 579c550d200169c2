/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#include "InputLists.h"

#include "NumberText.h"

#include <initializer_list>

namespace trafocalc {
namespace {

// Fills the five choice lists through a callback, so that no widget type is needed here. A table
// describes lists 1 to 4 as runs of evenly spaced numbers, and FillInputLists walks it in order,
// formats each value and appends it; list 5 then gets its two fixed texts.
struct Run {
    bool fractional;
    double start;
    double limit;
    double step;
};

// The bounds are 16-bit, so a double holds them exactly and FillInputLists can cast them back
// without loss.
constexpr Run Integer(std::int16_t start, std::int16_t limit, std::int16_t step) {
    return {false, double(start), double(limit), double(step)};
}
constexpr Run Fractional(double start, double limit, double step) {
    return {true, start, limit, step};
}

// Position gives the list number, and each limit is inclusive. DefaultIndexes counts on these
// lengths: in list 4 the 0.1 run gives ten items, then come 1.5, 2 and 2.5, so index 13 is 3.
const std::initializer_list<Run> NumericLists[] = {
    {Integer(1, 130, 1), Integer(140, 1000, 10)},
    {Fractional(0.5, 10, 0.5), Integer(11, 129, 1), Integer(130, 1000, 10)},
    {Fractional(0.05, 1, 0.05), Fractional(1, 10, 0.25), Integer(15, 100, 5),
     Integer(110, 500, 10)},
    {Fractional(0.1, 1, 0.1), Fractional(1.5, 10, 0.5), Integer(11, 100, 1), Integer(110, 500, 10)},
};

constexpr std::string_view CoreTypes[] = {"Лента", "Пластины"};
// Must stay one above the number of rows in NumericLists, or the core types would land in a
// numeric list.
constexpr int CoreTypeList = 5;

} // namespace

void FillInputLists(const AppendItemFunction& append, std::int16_t& itemCounter, double& itemValue,
                    std::string_view decimalSeparator) {
    int list = 1;
    for (const auto& runs : NumericLists) {
        for (const Run& run : runs) {
            if (run.fractional) {
                const double limit = run.limit;
                const double step = run.step;
                // Repeated addition is deliberate: ten 0.1 steps sum to just under 1, so that item
                // still passes the limit.
                for (itemValue = run.start; itemValue <= limit; itemValue = itemValue + step) {
                    append(list, FormatNumber(itemValue, decimalSeparator));
                }
            } else {
                const auto limit = static_cast<std::int16_t>(run.limit);
                const auto step = static_cast<std::int16_t>(run.step);
                for (itemCounter = static_cast<std::int16_t>(run.start); itemCounter <= limit;
                     itemCounter = static_cast<std::int16_t>(itemCounter + step)) {
                    append(list, FormatInteger(itemCounter));
                }
            }
        }
        ++list;
    }
    for (std::string_view coreType : CoreTypes) {
        append(CoreTypeList, coreType);
    }
}

} // namespace trafocalc
