/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

// The page's fit: Form1Layout's rule, in a WebAssembly module of its own that
// first-paint.js carries and runs before the first paint, with the captions
// measured in the page. It is linked without a C++ or C library, so that it
// stays a few kilobytes with one import and one function:
//   measure_caption(name, need)  writes the caption's size in CSS pixels, its
//                                 padding included, to need (two doubles) for
//                                 the element with id `name` (a frame's: its
//                                 legend)
//   fit(floor)                   CSS pixels a twip, at least `floor`
#include "Form1Layout.h"

using trafocalc::ControlKind;
using trafocalc::ControlLayout;
using trafocalc::Form1Layout;
using trafocalc::PixelSize;

extern "C" {

__attribute__((import_module("env"), import_name("measure_caption"))) void
trafocalc_measure_caption(const char* name, PixelSize* need);

__attribute__((export_name("fit"))) double trafocalc_fit(double floorPixelsPerTwip) {
    return Form1Layout::FitPixelsPerTwip(floorPixelsPerTwip, [](const ControlLayout& control) {
        PixelSize need{0, 0};
        trafocalc_measure_caption(control.name, &need);
        // The page draws a frame's caption as a legend in the band above its
        // first row, so its line must fit that band, not the frame's height.
        if (control.kind == ControlKind::Frame) {
            need.height = need.height * control.height / Form1Layout::FirstRowTop(control);
        }
        return need;
    });
}

} // extern "C"
