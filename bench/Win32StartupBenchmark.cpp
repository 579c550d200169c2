/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

// The Windows program's start-up in one process, against a floor: the real
// Win32Window made, loaded, shown and painted to the last child, then
// destroyed; then the floor the same way, in turn, many rounds. Under Wine a
// whole process is mostly Wine's own start, which this leaves out.
// The floor is the same 32 plain controls (common controls 6, the message
// font), with the same captions, list items and size, and the same icon loaded
// the same way, as every Windows program has one; and no logic: no Form1, no
// calculation, no DPI fitting, no screen-reader annotations.
//   win32_startup_benchmark [ROUNDS]     prints a Markdown table

#include "Form1Layout.h"
#include "InputLists.h"
#include "Win32Controls.h"
#include "Win32Window.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using trafocalc::ControlKind;
using trafocalc::ControlLayout;
using trafocalc::Form1Layout;

constexpr wchar_t FloorClass[] = L"trafocalc.Floor";
constexpr DWORD WindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;

double Now() {
    static const double perMs = [] {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        return double(frequency.QuadPart) / 1000;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return double(counter.QuadPart) / perMs;
}

// Shown and painted, every child included, as a user first sees it.
void ShowAndPaint(HWND hwnd) {
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    RedrawWindow(hwnd, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    GdiFlush();
}

struct Floor {
    // The list items as the program shows them, made once, outside the timing.
    std::array<std::vector<std::wstring>, 5> items;
    SIZE client{};
    double pixelsPerTwip = 1.0 / 15;

    // The program's icon at the system's sides, set as the program sets it.
    static void SetIcons(HINSTANCE instance, HWND window, std::array<HICON, 2>& icons) {
        const std::array<int, 2> metrics{SM_CXICON, SM_CXSMICON};
        const std::array<WPARAM, 2> which{ICON_BIG, ICON_SMALL};
        for (std::size_t i = 0; i < icons.size(); ++i) {
            const int side = GetSystemMetrics(metrics[i]);
            icons[i] = static_cast<HICON>(
                LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, side, side, LR_DEFAULTCOLOR));
            SendMessageW(window, WM_SETICON, which[i], reinterpret_cast<LPARAM>(icons[i]));
        }
    }

    HWND Make(HINSTANCE instance, HFONT font, std::array<HICON, 2>& icons) const {
        RECT frame{0, 0, client.cx, client.cy};
        AdjustWindowRectEx(&frame, WindowStyle, FALSE, 0);
        const std::wstring caption = trafocalc::Win32Controls::Wide(Form1Layout::Caption);
        const HWND window =
            CreateWindowExW(WS_EX_CONTROLPARENT, FloorClass, caption.c_str(), WindowStyle,
                            CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                            frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
        SetIcons(instance, window, icons);
        for (const ControlLayout& control : Form1Layout::Controls()) {
            const wchar_t* windowClass = WC_STATICW;
            DWORD style = WS_CHILD | WS_VISIBLE;
            if (control.kind == ControlKind::Frame) {
                windowClass = WC_BUTTONW;
                style |= BS_GROUPBOX;
            } else if (control.kind == ControlKind::List) {
                windowClass = WC_COMBOBOXW;
                style |= WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
            } else if (control.kind == ControlKind::ResultBox) {
                windowClass = WC_EDITW;
                style |= WS_TABSTOP | ES_READONLY | ES_AUTOHSCROLL;
            }
            const trafocalc::PixelRect r = Form1Layout::ClientRect(control, pixelsPerTwip);
            const std::wstring text = trafocalc::Win32Controls::Wide(control.caption);
            const HWND child =
                CreateWindowExW(control.kind == ControlKind::ResultBox ? WS_EX_CLIENTEDGE : 0,
                                windowClass, text.c_str(), style, r.left, r.top, r.width,
                                control.kind == ControlKind::List ? r.height * 12 : r.height,
                                window, nullptr, instance, nullptr);
            SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
            if (control.kind == ControlKind::List) {
                const auto& texts = items[std::size_t(control.number - 1)];
                SendMessageW(child, WM_SETREDRAW, FALSE, 0);
                for (const std::wstring& item : texts) {
                    SendMessageW(child, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
                }
                SendMessageW(child, CB_SETCURSEL,
                             WPARAM(trafocalc::DefaultIndexes[std::size_t(control.number - 1)]), 0);
                SendMessageW(child, WM_SETREDRAW, TRUE, 0);
            }
        }
        return window;
    }
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int wmain(int argc, wchar_t* argv[]) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    const HINSTANCE instance = GetModuleHandleW(nullptr);

    WNDCLASSEXW floorClass{};
    floorClass.cbSize = sizeof floorClass;
    floorClass.lpfnWndProc = DefWindowProcW;
    floorClass.hInstance = instance;
    floorClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    floorClass.lpszClassName = FloorClass;
    floorClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    RegisterClassExW(&floorClass);
    const int rounds = argc > 1 ? std::max(1, _wtoi(argv[1])) : 100;

    // The floor takes the program's size and items, read from a first window.
    Floor floor;
    {
        trafocalc::Win32Window window(instance);
        if (!window.Created()) {
            std::puts("the window could not be made");
            return 1;
        }
        RECT client{};
        GetClientRect(window.Handle(), &client);
        floor.client = {client.right, client.bottom};
        floor.pixelsPerTwip = double(client.right) / Form1Layout::ClientWidth;
        for (const ControlLayout& control : Form1Layout::Controls()) {
            if (control.kind != ControlKind::List) {
                continue;
            }
            const int row = int(&control - Form1Layout::Controls().data());
            const HWND combo =
                GetDlgItem(window.Handle(), trafocalc::Win32Window::FirstControlId + row);
            const auto count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
            for (LRESULT i = 0; i < count; ++i) {
                wchar_t item[64] = {};
                SendMessageW(combo, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(item));
                floor.items[std::size_t(control.number - 1)].push_back(item);
            }
        }
    }

    std::vector<double> program, programMade, floorTimes, floorMade;
    for (int round = 0; round < rounds + 5; ++round) {
        double start = Now();
        {
            trafocalc::Win32Window window(instance);
            const double made = Now();
            ShowAndPaint(window.Handle());
            const double painted = Now();
            if (round >= 5) { // after warm-up rounds
                programMade.push_back(made - start);
                program.push_back(painted - start);
            }
        }
        start = Now();
        // The floor asks for the message font as any dialog does, and frees it.
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
        const HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
        std::array<HICON, 2> icons{};
        const HWND window = floor.Make(instance, font, icons);
        const double made = Now();
        ShowAndPaint(window);
        const double painted = Now();
        DestroyWindow(window);
        DeleteObject(font);
        for (HICON icon : icons) {
            DestroyIcon(icon);
        }
        if (round >= 5) {
            floorMade.push_back(made - start);
            floorTimes.push_back(painted - start);
        }
    }
    const auto row = [](const char* what, const std::vector<double>& a,
                        const std::vector<double>& b) {
        std::printf("| %s | %.2f | %.2f | %.3f |\n", what, Median(a), Median(b),
                    Median(a) / Median(b));
    };
    std::printf("| medians of %d rounds in turn, in process | program (ms) | floor (ms) | ratio "
                "|\n|---|---:|---:|---:|\n",
                rounds);
    row("made and loaded", programMade, floorMade);
    row("made, loaded and painted", program, floorTimes);
    return 0;
}
