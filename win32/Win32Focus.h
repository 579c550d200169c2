/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#pragma once

#include <windows.h>

namespace trafocalc {

// Which control has the keyboard focus, as in a dialog: remembered when the
// window is left or minimised and given back when it is active and shown
// again, never to a minimised window, where keys would change a list unseen.
class Win32Focus final {
public:
    void Attach(HWND window) { hwnd_ = window; }
    // The window first shown: `first` has the focus now if the window is
    // active (SetFocus would activate one that is not), else once it is.
    void Start(HWND first);
    // The window left (deactivated) or minimised: its focused control, if it
    // has one, is remembered; `dropped`: the control loses the focus too.
    void Leave(bool dropped);
    // The remembered control takes the focus, unless the window is
    // minimised; whether it did.
    bool GiveBack() const;

private:
    HWND hwnd_ = nullptr;
    HWND last_ = nullptr;
};

} // namespace trafocalc
