/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#include "PageControls.h"

#include <cstddef>

namespace trafocalc {

namespace {
std::size_t At(int number) {
    return static_cast<std::size_t>(number - 1);
}
} // namespace

void PageControls::SetItems(int list, const std::vector<std::string>& texts) {
    items_.at(At(list)) = texts;
}

void PageControls::SelectItem(int list, int index) {
    selected_.at(At(list)) = index;
}

std::string PageControls::SelectedText(int list) const {
    const std::vector<std::string>& items = items_.at(At(list));
    const int index = selected_.at(At(list));
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) {
        return {};
    }
    return items[static_cast<std::size_t>(index)];
}

void PageControls::SetResultText(int box, std::string_view text) {
    results_.at(At(box)) = text;
}

const std::vector<std::string>& PageControls::Items(int list) const {
    return items_.at(At(list));
}

int PageControls::Selected(int list) const {
    return selected_.at(At(list));
}

const std::string& PageControls::Result(int box) const {
    return results_.at(At(box));
}

} // namespace trafocalc
