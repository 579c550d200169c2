/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#pragma once

#include <windows.h>

namespace trafocalc {

// Windows 10's DPI functions where the running Windows has them, looked up at
// run time, and what Windows 7 and 8.1 offer in their place: one program
// starts on all of them, which a direct import of a Windows 10 function would
// prevent.
class Win32Dpi final {
public:
    // The DPI a window is drawn at: its own (Windows 10 1607), its monitor's
    // (8.1), or the system's (7).
    static UINT ForWindow(HWND hwnd);
    static UINT System();
    // A system metric (GetSystemMetrics) at `dpi`.
    static int SystemMetric(int index, UINT dpi);
    // The desktop's fonts and sizes at `dpi`; false if Windows gives none.
    static bool NonClientMetrics(NONCLIENTMETRICSW& metrics, UINT dpi);
    // The window rectangle around a client rectangle at `dpi`.
    static bool AdjustWindowRect(RECT& rect, DWORD style, DWORD exStyle, UINT dpi);

    // For tests: behave as on Windows 7, where none of the newer functions
    // exists, whatever the running Windows has.
    static void UseNewerFunctions(bool use);
};

} // namespace trafocalc
