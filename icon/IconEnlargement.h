/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#pragma once

#include <cstddef>
#include <span>

namespace trafocalc {

// Which of the icon's drawings, and enlarged how many times, makes it at a
// size: the window's icon engine and the exported files follow this one rule,
// so every size shows the same whole pixels.
struct IconEnlargement {
    std::size_t drawing; // index into the drawings' widths
    int factor;
};

// Of square drawings `widths` pixels wide, the one whose whole-number
// enlargement fills `side` best without exceeding it, the larger drawing on a
// tie; below the smallest drawing, that one at factor 1.
inline IconEnlargement BestIconEnlargement(std::span<const int> widths, int side) {
    IconEnlargement best{0, 0};
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const int factor = side / widths[i];
        const int filled = widths[i] * factor;
        const int bestFilled = best.factor ? widths[best.drawing] * best.factor : 0;
        if (factor >= 1 &&
            (filled > bestFilled || (filled == bestFilled && widths[i] > widths[best.drawing]))) {
            best = {i, factor};
        }
    }
    if (best.factor == 0) {
        for (std::size_t i = 1; i < widths.size(); ++i) {
            if (widths[i] < widths[best.drawing]) {
                best.drawing = i;
            }
        }
        best.factor = 1;
    }
    return best;
}

} // namespace trafocalc
