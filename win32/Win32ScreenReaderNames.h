/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#pragma once

#include "Form1Layout.h"

#include <windows.h>

#include <array>

struct IAccPropServices;

namespace trafocalc {

// Every list's and result box's full name and unit in words, for screen
// readers, through Dynamic Annotation: set while this lives, cleared when it
// goes. Lists are named by their labels, which Windows finds by itself, but
// a result box's label alone is ambiguous ("Количество витков" twice), and
// Text5's is two labels. COM must be initialised on the thread while this
// lives.
class Win32ScreenReaderNames final {
public:
    // `controls` by their rows in Form1Layout::Controls(), lent for as long
    // as this lives.
    explicit Win32ScreenReaderNames(const std::array<HWND, Form1Layout::ControlCount>& controls);
    ~Win32ScreenReaderNames();
    Win32ScreenReaderNames(const Win32ScreenReaderNames&) = delete;
    Win32ScreenReaderNames& operator=(const Win32ScreenReaderNames&) = delete;

private:
    const std::array<HWND, Form1Layout::ControlCount>& controls_;
    IAccPropServices* annotations_ = nullptr;
};

} // namespace trafocalc
