/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

// The floor as a whole program, for the Windows program's start-up from the
// `wine` command to the window mapped, and its peak memory: Win32Floor's
// window, shown, until it is closed. Its list items are the program's, made by
// the same function; its boxes show RESULTS, the five texts the program
// shows (win32_startup_benchmark prints them); its client area WIDTH pixels
// wide (the program's, which fits its captions), by default the layout at
// the system's DPI.
//   win32_floor [WIDTH [RESULT1 ... RESULT5]]

#include "Form1Layout.h"
#include "InputLists.h"
#include "Win32Controls.h"
#include "Win32Floor.h"

#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <string>

namespace {

LRESULT CALLBACK FloorProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR arguments, int show) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    trafocalc::Win32Floor::Register(instance, FloorProc);

    trafocalc::Win32Floor floor;
    std::int16_t counter = 0;
    double value = 0;
    trafocalc::FillInputLists(
        [&floor](int list, std::string_view text) {
            floor.items[std::size_t(list - 1)].push_back(trafocalc::Win32Controls::Wide(text));
        },
        counter, value, ",");
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, trafocalc::Win32Floor::WindowStyle, FALSE,
                       trafocalc::Win32Floor::WindowExStyle);
    const int width = _wtoi(arguments) - (frame.right - frame.left);
    // The words after the width, one per box.
    const std::wstring words(arguments);
    std::size_t at = words.find(L' ');
    for (std::wstring& result : floor.results) {
        if (at == std::wstring::npos) {
            break;
        }
        const std::size_t start = words.find_first_not_of(L' ', at);
        at = start == std::wstring::npos ? start : words.find(L' ', start);
        result = start == std::wstring::npos ? L"" : words.substr(start, at - start);
    }
    const HDC screen = GetDC(nullptr);
    floor.pixelsPerTwip = width > 0 ? double(width) / trafocalc::Form1Layout::ClientWidth
                                    : GetDeviceCaps(screen, LOGPIXELSX) / 1440.0;
    ReleaseDC(nullptr, screen);
    floor.client = {
        trafocalc::Form1Layout::Pixels(trafocalc::Form1Layout::ClientWidth, floor.pixelsPerTwip),
        trafocalc::Form1Layout::Pixels(trafocalc::Form1Layout::ClientHeight, floor.pixelsPerTwip)};
    const HWND window = floor.Make(instance);
    if (!window) {
        return 1;
    }
    ShowWindow(window, show);
    UpdateWindow(window);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return 0;
}
