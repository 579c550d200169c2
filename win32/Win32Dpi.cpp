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

template <typename Function> Function Lookup(HMODULE module, const char* name) {
    // GetProcAddress returns a generic function pointer; the types above are
    // the documented signatures.
    return module
               ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)))
               : nullptr;
}

// USER32's, all from Windows 10 1607.
struct NewerFunctions {
    GetDpiForWindowFn getDpiForWindow = nullptr;
    GetSystemMetricsForDpiFn getSystemMetricsForDpi = nullptr;
    SystemParametersInfoForDpiFn systemParametersInfoForDpi = nullptr;
    AdjustWindowRectExForDpiFn adjustWindowRectExForDpi = nullptr;
    Win32Dpi::NonClientScalingFunction enableNonClientDpiScaling = nullptr;
};

NewerFunctions LookUpAll() {
    NewerFunctions found;
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    found.getDpiForWindow = Lookup<GetDpiForWindowFn>(user32, "GetDpiForWindow");
    found.getSystemMetricsForDpi =
        Lookup<GetSystemMetricsForDpiFn>(user32, "GetSystemMetricsForDpi");
    found.systemParametersInfoForDpi =
        Lookup<SystemParametersInfoForDpiFn>(user32, "SystemParametersInfoForDpi");
    found.adjustWindowRectExForDpi =
        Lookup<AdjustWindowRectExForDpiFn>(user32, "AdjustWindowRectExForDpi");
    found.enableNonClientDpiScaling =
        Lookup<Win32Dpi::NonClientScalingFunction>(user32, "EnableNonClientDpiScaling");
    return found;
}

// Windows 8.1's monitor DPI, needed only where GetDpiForWindow is missing:
// shcore.dll is loaded then, not at every start, and from System32 alone
// (never the program's folder). Windows 7 has no shcore.dll, nor always the
// flag: then none.
Win32Dpi::MonitorDpiFunction ShcoreMonitorDpi() {
    static const Win32Dpi::MonitorDpiFunction found = Lookup<Win32Dpi::MonitorDpiFunction>(
        LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32), "GetDpiForMonitor");
    return found;
}

Win32Dpi::Functions used = Win32Dpi::Functions::AsFound;
Win32Dpi::NonClientScalingFunction nonClientScalingReplacement = nullptr;
Win32Dpi::MonitorDpiFunction monitorDpiReplacement = nullptr;

const NewerFunctions& Newer() {
    static const NewerFunctions found = LookUpAll();
    static const NewerFunctions none;
    return used == Win32Dpi::Functions::AsFound ? found : none;
}

int Scaled(int value, UINT dpi) {
    return MulDiv(value, static_cast<int>(dpi), static_cast<int>(Win32Dpi::System()));
}

} // namespace

void Win32Dpi::Use(Functions which) {
    used = which;
}

void Win32Dpi::ReplaceNonClientScaling(NonClientScalingFunction function) {
    nonClientScalingReplacement = function;
}

void Win32Dpi::ReplaceMonitorDpi(MonitorDpiFunction function) {
    monitorDpiReplacement = function;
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
    const NewerFunctions& newer = Newer();
    if (newer.getDpiForWindow) {
        if (const UINT dpi = newer.getDpiForWindow(hwnd)) {
            return dpi;
        }
    }
    UINT x = 0, y = 0;
    constexpr int EffectiveDpi = 0; // MDT_EFFECTIVE_DPI
    const Win32Dpi::MonitorDpiFunction getDpiForMonitor =
        used == Functions::Windows7
            ? nullptr
            : (monitorDpiReplacement ? monitorDpiReplacement : ShcoreMonitorDpi());
    if (getDpiForMonitor &&
        SUCCEEDED(getDpiForMonitor(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), EffectiveDpi,
                                   &x, &y)) &&
        y > 0) {
        return y;
    }
    return System();
}

int Win32Dpi::SystemMetric(int index, UINT dpi) {
    const NewerFunctions& newer = Newer();
    return newer.getSystemMetricsForDpi ? newer.getSystemMetricsForDpi(index, dpi)
                                        : Scaled(GetSystemMetrics(index), dpi);
}

bool Win32Dpi::NonClientMetrics(NONCLIENTMETRICSW& metrics, UINT dpi) {
    metrics.cbSize = sizeof metrics;
    const NewerFunctions& newer = Newer();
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
    const NewerFunctions& newer = Newer();
    return newer.adjustWindowRectExForDpi
               ? newer.adjustWindowRectExForDpi(&rect, style, FALSE, exStyle, dpi)
               : AdjustWindowRectEx(&rect, style, FALSE, exStyle);
}

bool Win32Dpi::TitleBarScales() {
    return Newer().getDpiForWindow != nullptr;
}

bool Win32Dpi::EnableNonClientScaling(HWND hwnd) {
    const NonClientScalingFunction function = Newer().enableNonClientDpiScaling;
    if (!function) {
        return false;
    }
    // Fails, harmlessly, for a window that is per monitor v2 or not per monitor.
    (nonClientScalingReplacement ? nonClientScalingReplacement : function)(hwnd);
    return true;
}

} // namespace trafocalc
