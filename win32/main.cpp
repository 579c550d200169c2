/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

// The Windows program: one window, its messages until it is closed.
#include "Form1Layout.h"
#include "Win32Controls.h"
#include "Win32Window.h"

#include <commctrl.h>
#include <windows.h>

#include <string>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    // The common controls' own version (6, from the manifest), with visual styles.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    trafocalc::Win32Window window(instance);
    if (!window.Created()) {
        // Out of window handles or memory: say so, rather than vanish.
        const std::wstring caption =
            trafocalc::Win32Controls::Wide(trafocalc::Form1Layout::Caption);
        MessageBoxW(nullptr,
                    L"Не удалось открыть окно программы: Windows не хватает ресурсов. "
                    L"Закройте другие программы и запустите её снова.",
                    caption.c_str(), MB_OK | MB_ICONERROR);
        return 1;
    }
    return window.Run(show);
}
