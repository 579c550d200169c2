/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#include "WindowTestSupport.h"

#include "Form1Layout.h"
#include "ScreenColours.h"
#include "Win32Controls.h"
#include "Win32Dpi.h"
#include "Win32Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace trafocalc::testing_support {

int IconSide(HICON icon) {
    ICONINFO info{};
    BITMAP bitmap{};
    if (!icon || !GetIconInfo(icon, &info)) {
        return 0;
    }
    GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return bitmap.bmWidth;
}

HINSTANCE Instance() {
    return GetModuleHandleW(nullptr);
}

void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void PumpFor(DWORD milliseconds) {
    for (const DWORD start = GetTickCount(); GetTickCount() - start < milliseconds; Sleep(10)) {
        Pump();
    }
}

RECT WorkArea(HWND hwnd) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor.rcWork;
}

HWND Control(HWND window, std::string_view name) {
    for (const ControlLayout& control : Form1Layout::Controls()) {
        if (name == control.name) {
            const int row = int(&control - Form1Layout::Controls().data());
            return GetDlgItem(window, Win32Window::FirstControlId + row);
        }
    }
    return nullptr;
}

std::string Describe(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " +
           std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
}

LONG ExpectedFontHeight(UINT dpi, bool newer) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (newer) {
        SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi);
        return metrics.lfMessageFont.lfHeight;
    }
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    const HDC screen = GetDC(nullptr);
    const int system = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return MulDiv(metrics.lfMessageFont.lfHeight, int(dpi), system);
}

int ExpectedMetric(int index, UINT dpi, bool newer) {
    if (newer) {
        return GetSystemMetricsForDpi(index, dpi);
    }
    const HDC screen = GetDC(nullptr);
    const int system = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return MulDiv(GetSystemMetrics(index), int(dpi), system);
}

std::vector<std::string> LayoutFaults(HWND hwnd, UINT dpi, bool newer, bool minimised) {
    std::vector<std::string> faults;
    const auto fault = [&faults](const std::string& text) { faults.push_back(text); };
    const auto within1 = [](long got, long want) { return got - want <= 1 && want - got <= 1; };
    RECT client{}, outer{};
    GetClientRect(hwnd, &client);
    GetWindowRect(hwnd, &outer);
    // Frame1 spans the client area's width: its pixels give the scale.
    RECT frame1{};
    GetWindowRect(GetDlgItem(hwnd, Win32Window::FirstControlId), &frame1);
    const double pixelsPerTwip = double(frame1.right - frame1.left) / Form1Layout::ClientWidth;
    if (pixelsPerTwip < dpi / 1440.0 - 1.0 / Form1Layout::ClientWidth) {
        fault("fewer than the DPI's own pixels: Frame1 " + Describe(frame1) + " at " +
              std::to_string(dpi) + " dpi");
    }
    if (!minimised) {
        // The client area is the layout, whatever frame the window has: Wine
        // draws it at the system's DPI, as 8.1 and Windows 10 before 1703 do.
        const int tallest = GetSystemMetrics(SM_CYMAXTRACK); // Windows' own limit
        const long width = Form1Layout::Pixels(Form1Layout::ClientWidth, pixelsPerTwip);
        const long height = Form1Layout::Pixels(Form1Layout::ClientHeight, pixelsPerTwip);
        if (!within1(client.right, width) ||
            (outer.bottom - outer.top < tallest && !within1(client.bottom, height))) {
            fault("client area " + Describe(client) + " for the layout's " + std::to_string(width) +
                  "x" + std::to_string(height));
        }
        const RECT work = WorkArea(hwnd);
        if (outer.left < work.left || outer.top < work.top ||
            (outer.right > work.right && outer.left != work.left) ||
            (outer.bottom > work.bottom && outer.top != work.top)) {
            fault("the window " + Describe(outer) + " off its work area " + Describe(work));
        }
    }
    const auto icon = [hwnd](WPARAM which) {
        return IconSide(reinterpret_cast<HICON>(SendMessageW(hwnd, WM_GETICON, which, 0)));
    };
    // Each at the DPI its place is drawn at: the title bar's at the system's
    // where the title bar keeps it (8.1, 7), the big one at the larger.
    const UINT system = Win32Dpi::System();
    const int big = ExpectedMetric(SM_CXICON, std::max(dpi, system), newer);
    const int small =
        newer ? ExpectedMetric(SM_CXSMICON, dpi, true) : GetSystemMetrics(SM_CXSMICON);
    if (icon(ICON_BIG) != big || icon(ICON_SMALL) != small) {
        fault("icons " + std::to_string(icon(ICON_BIG)) + " and " +
              std::to_string(icon(ICON_SMALL)) + " for " + std::to_string(big) + " and " +
              std::to_string(small));
    }

    const HDC dc = CreateCompatibleDC(nullptr);
    for (const ControlLayout& control : Form1Layout::Controls()) {
        const std::string name = control.name;
        const int row = int(&control - Form1Layout::Controls().data());
        const HWND child = GetDlgItem(hwnd, Win32Window::FirstControlId + row);
        if (!child) {
            fault(name + " missing");
            continue;
        }
        RECT r{};
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&r), 2);
        const PixelRect want = Form1Layout::ClientRect(control, pixelsPerTwip);
        const auto font = reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0));
        LOGFONTW logFont{};
        if (!font || !GetObjectW(font, sizeof logFont, &logFont)) {
            fault(name + " has no font");
            continue;
        }
        bool placed = within1(r.left, want.left) && within1(r.top, want.top) &&
                      within1(r.right - r.left, want.width);
        if (control.kind != ControlKind::List) {
            placed = placed && within1(r.bottom - r.top, want.height);
        } else {
            // A closed list is as tall as the table says, unless its line of
            // text and its edges need more. Wine draws the edges at the
            // system's DPI, not the window's: at a higher DPI the list is
            // that much shorter there than on Windows.
            const HGDIOBJ old = SelectObject(dc, font);
            TEXTMETRICW text{};
            GetTextMetricsW(dc, &text);
            SelectObject(dc, old);
            const int closed = int(r.bottom - r.top);
            const int edge = Win32Dpi::SystemMetric(SM_CYFIXEDFRAME, dpi);
            const int least = int(text.tmHeight) + 2 * edge;
            const int unscaled = 2 * (edge - GetSystemMetrics(SM_CYFIXEDFRAME));
            placed = placed && closed >= want.height - unscaled - 1 &&
                     closed <= std::max(want.height, least) + 1;
        }
        if (!placed) {
            fault(name + " at " + Describe(r) + " for " + std::to_string(want.left) + "," +
                  std::to_string(want.top) + " " + std::to_string(want.width) + "x" +
                  std::to_string(want.height));
        }
        if (logFont.lfHeight != ExpectedFontHeight(dpi, newer)) {
            fault(name + "'s font " + std::to_string(logFont.lfHeight) + " high for " +
                  std::to_string(ExpectedFontHeight(dpi, newer)));
        }
        if (Form1Layout::IsLabel(control.kind) || control.kind == ControlKind::Frame) {
            const HGDIOBJ old = SelectObject(dc, font);
            const std::wstring caption = Win32Controls::Wide(control.caption);
            SIZE need{};
            GetTextExtentPoint32W(dc, caption.c_str(), int(caption.size()), &need);
            TEXTMETRICW text{};
            GetTextMetricsW(dc, &text);
            SelectObject(dc, old);
            if (need.cx > r.right - r.left + 1 || text.tmHeight > r.bottom - r.top + 1) {
                fault(name + "'s caption does not fit");
            }
        }
    }
    DeleteDC(dc);
    return faults;
}

void ExpectLaidOut(const Win32Window& window, UINT dpi, bool newer, const std::string& step) {
    for (const std::string& fault : LayoutFaults(window.Handle(), dpi, newer)) {
        ADD_FAILURE() << step << ": " << fault;
    }
}

void SaveScreenshot(HWND hwnd, const std::string& name) {
    wchar_t folder[MAX_PATH] = {};
    if (!GetEnvironmentVariableW(L"TRAFOCALC_SCREENSHOTS", folder, MAX_PATH)) {
        return;
    }
    std::wstring path = std::wstring(L"Z:") + folder + L"/" + Win32Controls::Wide(name) + L".bmp";
    std::replace(path.begin(), path.end(), L'/', L'\\');
    RedrawWindow(hwnd, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
    GdiFlush();
    Sleep(100);
    const ScreenColours::Copy copy(hwnd);
    const int width = copy.width, height = copy.height;
    // GetDIBits wants the bitmap out of the device context.
    SelectObject(copy.memory, copy.old);
    BITMAPINFOHEADER header{sizeof header, width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    const int stride = (width * 3 + 3) / 4 * 4;
    std::vector<char> pixels(std::size_t(stride * height));
    GetDIBits(copy.memory, copy.bitmap, 0, UINT(height), pixels.data(),
              reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS);
    BITMAPFILEHEADER file{0x4D42, DWORD(sizeof(BITMAPFILEHEADER) + sizeof header + pixels.size()),
                          0, 0, DWORD(sizeof(BITMAPFILEHEADER) + sizeof header)};
    const HANDLE out = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(out, &file, sizeof file, &written, nullptr);
    WriteFile(out, &header, sizeof header, &written, nullptr);
    WriteFile(out, pixels.data(), DWORD(pixels.size()), &written, nullptr);
    CloseHandle(out);
}

void* SwapImport(const char* dll, const char* name, void* with) {
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(
        base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* from = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         from->Name; ++from) {
        if (lstrcmpiA(reinterpret_cast<const char*>(base + from->Name), dll) != 0) {
            continue;
        }
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + from->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + from->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal) ||
                lstrcmpA(reinterpret_cast<const char*>(
                             reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData)
                                 ->Name),
                         name) != 0) {
                continue;
            }
            DWORD protection = 0;
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE,
                           &protection);
            void* was = reinterpret_cast<void*>(slots->u1.Function);
            slots->u1.Function = reinterpret_cast<ULONG_PTR>(with);
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, protection, &protection);
            return was;
        }
    }
    return nullptr;
}

std::string SeenZoomed(HWND hwnd) {
    if (!IsZoomed(hwnd) || !IsWindowVisible(hwnd)) {
        return {};
    }
    RECT outer{};
    GetWindowRect(hwnd, &outer);
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(hwnd, &placement);
    return EqualRect(&outer, &placement.rcNormalPosition)
               ? std::string()
               : "shown zoomed at " + Describe(outer) + ", normally " +
                     Describe(placement.rcNormalPosition);
}

namespace {

int startupShow = -1;
decltype(&ShowWindow) realShowWindow = nullptr;

BOOL WINAPI ShowWindowAsStarted(HWND hwnd, int show) {
    if (startupShow >= 0 && !GetParent(hwnd) &&
        (GetWindowLongW(hwnd, GWL_STYLE) & WS_CAPTION) == WS_CAPTION &&
        (show == SW_SHOWNORMAL || show == SW_SHOW || show == SW_SHOWDEFAULT)) {
        show = startupShow;
        startupShow = -1;
    }
    return realShowWindow(hwnd, show);
}

} // namespace

void StartWith(int show) {
    if (!realShowWindow) {
        realShowWindow = reinterpret_cast<decltype(&ShowWindow)>(
            SwapImport("user32.dll", "ShowWindow", reinterpret_cast<void*>(ShowWindowAsStarted)));
    }
    startupShow = show;
}

} // namespace trafocalc::testing_support
