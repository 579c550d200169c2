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
// prevent. What each version does:
// - 7: one DPI, the system's, for every monitor and for the frame.
// - 8.1: each monitor its own DPI (shcore's GetDpiForMonitor) and
//   WM_DPICHANGED; the title bar and borders keep the system's size.
// - 10 1607: the window's own DPI and the ...ForDpi functions. The manifest's
//   PerMonitorV2 is unknown there, so the window runs per monitor (v1): its
//   title bar scales only if EnableNonClientDpiScaling is called while it is
//   made. No WM_GETDPISCALEDSIZE: WM_DPICHANGED suggests the old outer
//   rectangle scaled.
// - 10 1703 and later: per monitor v2, frame scaled by Windows, and
//   WM_GETDPISCALEDSIZE asked before WM_DPICHANGED.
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
    // The window rectangle around a client rectangle at `dpi`, as Windows 10
    // draws the frame; before 1607 the frame keeps the system's size, so a
    // window's real frame is best read off the window itself.
    static bool AdjustWindowRect(RECT& rect, DWORD style, DWORD exStyle, UINT dpi);
    // Whether the title bar is drawn at the window's DPI (Windows 10 1607 and
    // later); 8.1 and 10 before 1607 draw it at the system's.
    static bool TitleBarScales();
    // Called in WM_NCCREATE: the title bar and borders follow the window's DPI
    // on Windows 10 1607 (1703 and later do so by themselves). False where the
    // running Windows has no such function.
    static bool EnableNonClientScaling(HWND hwnd);

    // For tests: act out an older Windows, whatever the running one has.
    enum class Functions {
        AsFound,   // what the running Windows has (Windows 10 under Wine)
        Windows81, // only the monitor's DPI (shcore)
        Windows7,  // none of the newer functions
    };
    static void Use(Functions which);
    // For tests: called instead of EnableNonClientDpiScaling, where the
    // functions in use have it.
    using NonClientScalingFunction = BOOL(WINAPI*)(HWND);
    static void ReplaceNonClientScaling(NonClientScalingFunction function);
    // For tests: called instead of shcore's GetDpiForMonitor (a monitor whose
    // angular and raw DPI differ from its effective one); nullptr for shcore's.
    using MonitorDpiFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    static void ReplaceMonitorDpi(MonitorDpiFunction function);
};

} // namespace trafocalc
