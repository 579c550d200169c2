/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#include "WebControls.h"

#include <cstddef>

// The page's side, in web/controls.js.
extern "C" {
// Gives ComboN the options in the `size` bytes at `texts`: UTF-8 item texts,
// each ended by a newline, keeping the page's own if they are the same.
void trafocalc_set_options(int list, const char* texts, std::size_t size);
void trafocalc_select_option(int list, int index);
// The selected option's index in ComboN, -1 for none.
int trafocalc_selected_option(int list);
void trafocalc_set_box_text(int box, const char* text, std::size_t size);
}

namespace trafocalc {

// One call a list: the 718 items cross into the page as four strings, not as
// hundreds of calls.
void WebControls::SetItems(int list, const std::vector<std::string>& texts) {
    items_.at(static_cast<std::size_t>(list - 1)) = texts;
    std::string joined;
    for (const std::string& text : texts) {
        joined += text;
        joined += '\n';
    }
    trafocalc_set_options(list, joined.data(), joined.size());
}

void WebControls::SelectItem(int list, int index) {
    trafocalc_select_option(list, index);
}

std::string WebControls::SelectedText(int list) const {
    const std::vector<std::string>& items = items_.at(static_cast<std::size_t>(list - 1));
    const int index = trafocalc_selected_option(list);
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) {
        return {};
    }
    return items[static_cast<std::size_t>(index)];
}

void WebControls::SetResultText(int box, std::string_view text) {
    trafocalc_set_box_text(box, text.data(), text.size());
}

} // namespace trafocalc
