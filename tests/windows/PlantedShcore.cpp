/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

// A shcore.dll planted beside ShcoreProbe: its monitor DPI, 333, is one no
// real monitor reports, so the probe knows which shcore.dll answered.
#include <windows.h>

extern "C" __declspec(dllexport) HRESULT WINAPI GetDpiForMonitor(HMONITOR, int, UINT* x, UINT* y) {
    *x = *y = 333;
    return S_OK;
}
