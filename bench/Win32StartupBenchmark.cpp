/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

// The Windows program's start-up in one process, against a floor: the real
// Win32Window made, loaded, shown and painted to the last child, then
// destroyed; then the floor the same way, in turn, many rounds. Under Wine a
// whole process is mostly Wine's own start, which this leaves out.
// The floor is Win32Floor, with the program's list items, results and size;
// the results are printed first, for the floor as a program.
//   win32_startup_benchmark [ROUNDS]     prints a Markdown table

#include "Form1Layout.h"
#include "Win32Floor.h"
#include "Win32Window.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using trafocalc::ControlKind;
using trafocalc::ControlLayout;
using trafocalc::Form1Layout;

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

// Shown and painted, every child included, as a user first sees it; then
// what the window posted itself for after its first paint (the program's
// screen-reader names) done, so that it counts.
void ShowAndPaint(HWND hwnd) {
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    RedrawWindow(hwnd, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    GdiFlush();
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&message);
    }
}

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
    trafocalc::Win32Floor::Register(instance, DefWindowProcW);
    const int rounds = argc > 1 ? std::max(1, _wtoi(argv[1])) : 100;

    // The floor takes the program's size and items, read from a first window.
    trafocalc::Win32Floor floor;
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
            const int row = int(&control - Form1Layout::Controls().data());
            const HWND child =
                GetDlgItem(window.Handle(), trafocalc::Win32Window::FirstControlId + row);
            if (control.kind == ControlKind::ResultBox) {
                wchar_t text[64] = {};
                GetWindowTextW(child, text, 64);
                floor.results[std::size_t(control.number - 1)] = text;
            }
            if (control.kind != ControlKind::List) {
                continue;
            }
            const HWND combo = child;
            const auto count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
            for (LRESULT i = 0; i < count; ++i) {
                wchar_t item[64] = {};
                SendMessageW(combo, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(item));
                floor.items[std::size_t(control.number - 1)].push_back(item);
            }
        }
    }

    std::vector<double> program, programMade, floorTimes, floorMade;
    const auto runProgram = [&](bool counted) {
        const double start = Now();
        trafocalc::Win32Window window(instance);
        const double made = Now();
        ShowAndPaint(window.Handle());
        const double painted = Now();
        if (counted) {
            programMade.push_back(made - start);
            program.push_back(painted - start);
        }
    };
    const auto runFloor = [&](bool counted) {
        const double start = Now();
        const HWND window = floor.Make(instance);
        const double made = Now();
        ShowAndPaint(window);
        const double painted = Now();
        floor.Destroy(window);
        if (counted) {
            floorMade.push_back(made - start);
            floorTimes.push_back(painted - start);
        }
    };
    // Which goes first alternates, so that neither always finds what the
    // other left behind (a window being torn down, a warm cache).
    for (int round = 0; round < rounds + 5; ++round) {
        const bool counted = round >= 5; // after warm-up rounds
        if (round % 2 == 0) {
            runProgram(counted);
            runFloor(counted);
        } else {
            runFloor(counted);
            runProgram(counted);
        }
    }
    // The ratio of the medians, and the median of each round's own ratio,
    // which a load that comes and goes over the run moves less.
    const auto row = [](const char* what, const std::vector<double>& a,
                        const std::vector<double>& b) {
        std::vector<double> ratios;
        for (std::size_t i = 0; i < a.size(); ++i) {
            ratios.push_back(a[i] / b[i]);
        }
        std::printf("| %s | %.2f | %.2f | %.3f | %.3f |\n", what, Median(a), Median(b),
                    Median(a) / Median(b), Median(ratios));
    };
    // For the floor as a program, which shows them too.
    std::printf("results:");
    for (const std::wstring& text : floor.results) {
        std::printf(" %ls", text.c_str());
    }
    std::printf(
        "\n\n| medians of %d rounds in turn, in process | program (ms) | floor (ms) | ratio "
        "| median of the rounds' ratios |\n|---|---:|---:|---:|---:|\n",
        rounds);
    row("made and loaded", programMade, floorMade);
    row("made, loaded and painted", program, floorTimes);
    return 0;
}
