/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#include "Win32Dpi.h"

#include <initializer_list>

namespace trafocalc {
namespace {

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);
using SystemParametersInfoForDpiFn = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);

template <typename Function> Function Lookup(HMODULE module, const char* name) {
    // GetProcAddress returns a generic function pointer; the types above are
    // the documented signatures.
    return module
               ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)))
               : nullptr;
}

struct Functions {
    GetDpiForWindowFn getDpiForWindow = nullptr;
    GetSystemMetricsForDpiFn getSystemMetricsForDpi = nullptr;
    SystemParametersInfoForDpiFn systemParametersInfoForDpi = nullptr;
    AdjustWindowRectExForDpiFn adjustWindowRectExForDpi = nullptr;
    GetDpiForMonitorFn getDpiForMonitor = nullptr;
};

Functions LookUpAll() {
    Functions found;
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    found.getDpiForWindow = Lookup<GetDpiForWindowFn>(user32, "GetDpiForWindow");
    found.getSystemMetricsForDpi =
        Lookup<GetSystemMetricsForDpiFn>(user32, "GetSystemMetricsForDpi");
    found.systemParametersInfoForDpi =
        Lookup<SystemParametersInfoForDpiFn>(user32, "SystemParametersInfoForDpi");
    found.adjustWindowRectExForDpi =
        Lookup<AdjustWindowRectExForDpiFn>(user32, "AdjustWindowRectExForDpi");
    // Windows 8.1's monitor DPI, from System32 alone (never the program's
    // folder). Windows 7 has no shcore.dll, nor always this flag: then none.
    const HMODULE shcore = LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    found.getDpiForMonitor = Lookup<GetDpiForMonitorFn>(shcore, "GetDpiForMonitor");
    return found;
}

bool useNewer = true;

const Functions& Newer() {
    static const Functions found = LookUpAll();
    static const Functions none;
    return useNewer ? found : none;
}

int Scaled(int value, UINT dpi) {
    return MulDiv(value, static_cast<int>(dpi), static_cast<int>(Win32Dpi::System()));
}

} // namespace

void Win32Dpi::UseNewerFunctions(bool use) {
    useNewer = use;
}

UINT Win32Dpi::System() {
    const HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen) {
        ReleaseDC(nullptr, screen);
    }
    return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

UINT Win32Dpi::ForWindow(HWND hwnd) {
    const Functions& newer = Newer();
    if (newer.getDpiForWindow) {
        if (const UINT dpi = newer.getDpiForWindow(hwnd)) {
            return dpi;
        }
    }
    UINT x = 0, y = 0;
    constexpr int EffectiveDpi = 0; // MDT_EFFECTIVE_DPI
    if (newer.getDpiForMonitor &&
        SUCCEEDED(newer.getDpiForMonitor(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST),
                                         EffectiveDpi, &x, &y)) &&
        y > 0) {
        return y;
    }
    return System();
}

int Win32Dpi::SystemMetric(int index, UINT dpi) {
    const Functions& newer = Newer();
    return newer.getSystemMetricsForDpi ? newer.getSystemMetricsForDpi(index, dpi)
                                        : Scaled(GetSystemMetrics(index), dpi);
}

bool Win32Dpi::NonClientMetrics(NONCLIENTMETRICSW& metrics, UINT dpi) {
    metrics.cbSize = sizeof metrics;
    const Functions& newer = Newer();
    if (newer.systemParametersInfoForDpi) {
        return newer.systemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics,
                                                0, dpi);
    }
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        return false;
    }
    // The system's sizes, for the system's DPI: scaled to the window's.
    for (LOGFONTW* font : {&metrics.lfCaptionFont, &metrics.lfSmCaptionFont, &metrics.lfMenuFont,
                           &metrics.lfStatusFont, &metrics.lfMessageFont}) {
        font->lfHeight = Scaled(font->lfHeight, dpi);
    }
    for (int* size : {&metrics.iBorderWidth, &metrics.iScrollWidth, &metrics.iScrollHeight,
                      &metrics.iCaptionWidth, &metrics.iCaptionHeight, &metrics.iSmCaptionWidth,
                      &metrics.iSmCaptionHeight, &metrics.iMenuWidth, &metrics.iMenuHeight,
                      &metrics.iPaddedBorderWidth}) {
        *size = Scaled(*size, dpi);
    }
    return true;
}

bool Win32Dpi::AdjustWindowRect(RECT& rect, DWORD style, DWORD exStyle, UINT dpi) {
    const Functions& newer = Newer();
    // Before Windows 10 the frame keeps the system's size on every monitor.
    return newer.adjustWindowRectExForDpi
               ? newer.adjustWindowRectExForDpi(&rect, style, FALSE, exStyle, dpi)
               : AdjustWindowRectEx(&rect, style, FALSE, exStyle);
}

} // namespace trafocalc
