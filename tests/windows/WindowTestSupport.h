/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace trafocalc {
class Win32Window;
}

// What the in-process window tests share: driving the message queue, reading
// the window back, the layout rule as one check, and the seams (an import of
// this program swapped for a stand-in, screenshots).
namespace trafocalc::testing_support {

HINSTANCE Instance();
// Lets the window handle what was posted or painted meanwhile.
void Pump();
// Pumps for a while: another thread's window changes the activation in its
// own time.
void PumpFor(DWORD milliseconds);
RECT WorkArea(HWND hwnd);
// A control of the window, by its name in the layout table.
HWND Control(HWND window, std::string_view name);
std::string Describe(const RECT& r);

// The message font's height at `dpi`, worked out here, not by Win32Dpi: as
// Windows 10 gives it (`newer`), or the system's scaled as on Windows 7.
LONG ExpectedFontHeight(UINT dpi, bool newer);
// An icon's side, from the bitmaps behind it.
int IconSide(HICON icon);
// A system metric at `dpi`, worked out here, not by Win32Dpi.
int ExpectedMetric(int index, UINT dpi, bool newer);

// Where the window breaks its layout at `dpi`, one text per fault, none if it
// keeps it: its client area the layout's, every control where the twips rules
// put it with room for its caption in the font it was given, its icons at the
// DPI's sides, and the window on its work area. A minimised window has no
// client area or place to judge: only its controls, fonts and icons are.
std::vector<std::string> LayoutFaults(HWND hwnd, UINT dpi, bool newer, bool minimised = false);
// The same as test failures, under `step`.
void ExpectLaidOut(const Win32Window& window, UINT dpi, bool newer, const std::string& step);

// The window as the screen shows it, as a BMP file in the folder that
// TRAFOCALC_SCREENSHOTS names (a Unix path, seen through Wine's Z: drive),
// if it names one.
void SaveScreenshot(HWND hwnd, const std::string& name);

// Puts `with` in this program's import of `name` from `dll`; returns what
// was there, or null. The window's code is linked into the test program, so
// it calls the stand-in too.
void* SwapImport(const char* dll, const char* name, void* with);

// Where the window is seen zoomed: shown and zoomed anywhere but at its
// normal rectangle (the workspace is the screen under Wine); empty if not.
std::string SeenZoomed(HWND hwnd);

// Acts out what Windows does with a STARTUPINFO that carries a show command
// (a shortcut's "Run" setting), which Wine does not: the next
// ShowWindow(SW_SHOWNORMAL, SW_SHOW or SW_SHOWDEFAULT) of a top-level window
// with a caption takes `show` instead, once. -1 takes it back. The first call
// swaps this program's import of ShowWindow for good.
void StartWith(int show);

} // namespace trafocalc::testing_support
