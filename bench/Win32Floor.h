/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#pragma once

#include <windows.h>

#include <array>
#include <string>
#include <vector>

namespace trafocalc {

// The floor the Windows program's start-up is measured against: the same 32
// plain controls (common controls 6, the message font) with the same
// captions, list items, selected items, results in the boxes and size, and
// the program's icon loaded and set the same way, as every Windows program
// has one; and no logic: no Form1, no calculation, no DPI fitting, no
// screen-reader names.
class Win32Floor final {
public:
    static constexpr wchar_t ClassName[] = L"trafocalc.Floor";
    static constexpr DWORD WindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    static constexpr DWORD WindowExStyle = WS_EX_CONTROLPARENT;

    // Registers the floor's window class, once per process.
    static void Register(HINSTANCE instance, WNDPROC windowProc);

    // Made (hidden), in its font, with its icons; null if it could not be.
    HWND Make(HINSTANCE instance);
    // The window gone, then its font and icons.
    void Destroy(HWND window);

    // The list items as the program shows them, list by list.
    std::array<std::vector<std::wstring>, 5> items;
    // The texts of Text1...Text5 as the program first shows them.
    std::array<std::wstring, 5> results;
    SIZE client{};
    double pixelsPerTwip = 1.0 / 15;

private:
    HFONT font_ = nullptr;
    std::array<HICON, 2> icons_{};
};

} // namespace trafocalc
