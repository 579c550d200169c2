/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#pragma once

#include <vector>

namespace trafocalc::testing_support {

// The numbers of the four numeric choice lists, generated independently of the
// program's own list code: fractional runs by repeated double addition (keeping
// its rounding errors), integer runs by counting. Index 0 is the input voltage
// list, 3 the core cross-section list.
inline std::vector<double> ListValues(int list) {
    struct Run {
        bool fractional;
        double start, limit, step;
    };
    static const std::vector<Run> runs[4] = {
        {{false, 1, 130, 1}, {false, 140, 1000, 10}},
        {{true, 0.5, 10, 0.5}, {false, 11, 129, 1}, {false, 130, 1000, 10}},
        {{true, 0.05, 1, 0.05}, {true, 1, 10, 0.25}, {false, 15, 100, 5}, {false, 110, 500, 10}},
        {{true, 0.1, 1, 0.1}, {true, 1.5, 10, 0.5}, {false, 11, 100, 1}, {false, 110, 500, 10}},
    };
    std::vector<double> values;
    for (const Run& run : runs[list]) {
        if (run.fractional) {
            for (double v = run.start; v <= run.limit; v = v + run.step) {
                values.push_back(v);
            }
        } else {
            for (int v = static_cast<int>(run.start); v <= static_cast<int>(run.limit);
                 v += static_cast<int>(run.step)) {
                values.push_back(v);
            }
        }
    }
    return values;
}

} // namespace trafocalc::testing_support
