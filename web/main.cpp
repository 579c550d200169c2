/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

// The page's entry points. The glue module (web/trafocalc.js) calls
// trafocalc_load once the WebAssembly is ready, and trafocalc_click for each
// change of a list; everything else is Form1's, as on the desktop.
#include "Form1.h"
#include "NumberText.h"
#include "WebControls.h"

#include <emscripten/emscripten.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

extern "C" {
// The decimal separator of the browser's first language, in web/controls.js:
// writes at most `size` bytes of UTF-8 to `buffer` and returns how many.
std::size_t trafocalc_decimal_separator(char* buffer, std::size_t size);
}

namespace {

trafocalc::WebControls controls;
std::unique_ptr<trafocalc::Form1> form;

std::string Separator() {
    char buffer[16];
    const std::size_t size = trafocalc_decimal_separator(buffer, sizeof buffer);
    return trafocalc::UsableDecimalSeparator(
        std::string_view(buffer, size < sizeof buffer ? size : 0));
}

} // namespace

extern "C" {

// The load event: fills the lists, selects the defaults, shows the default case.
EMSCRIPTEN_KEEPALIVE void trafocalc_load() {
    if (form) {
        return;
    }
    form = std::make_unique<trafocalc::Form1>(controls, Separator());
    form->Form_Load();
}

// The selection event of ComboN.
EMSCRIPTEN_KEEPALIVE void trafocalc_click(int list) {
    if (!form) {
        return;
    }
    form->ComboClick(list);
}

} // extern "C"
