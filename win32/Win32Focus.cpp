/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#include "Win32Focus.h"

namespace trafocalc {

void Win32Focus::Start(HWND first) {
    last_ = first;
    if (GetActiveWindow() == hwnd_) {
        GiveBack();
    }
}

void Win32Focus::Leave(bool dropped) {
    const HWND focus = GetFocus();
    if (focus && IsChild(hwnd_, focus)) {
        last_ = focus;
        if (dropped) {
            SetFocus(nullptr);
        }
    }
}

bool Win32Focus::GiveBack() const {
    if (!last_ || !IsChild(hwnd_, last_) || IsIconic(hwnd_)) {
        return false;
    }
    SetFocus(last_);
    return true;
}

} // namespace trafocalc
