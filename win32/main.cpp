/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

// The Windows program: one window, its messages until it is closed.
#include "Form1Layout.h"
#include "Win32Controls.h"
#include "Win32DllSearch.h"
#include "Win32Window.h"

#include <commctrl.h>
#include <windows.h>

#include <string>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    // Before anything loads a DLL by name: never one planted beside the program.
    trafocalc::Win32DllSearch::RestrictToSystem32();
    // The common controls' own version (6, from the manifest), with visual styles.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    trafocalc::Win32Window window(instance);
    if (!window.Created()) {
        // Rather than vanish, say so, with Windows' code to search for.
        const std::wstring caption =
            trafocalc::Win32Controls::Wide(trafocalc::Form1Layout::Caption);
        MessageBoxW(nullptr, trafocalc::Win32Window::FailureMessage(window.Error()).c_str(),
                    caption.c_str(), MB_OK | MB_ICONERROR);
        return 1;
    }
    return window.Run(show);
}
