/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#pragma once

#include "Form1Layout.h"
#include "Win32Controls.h"

#include <windows.h>

#include <array>
#include <memory>

struct IAccPropServices;

namespace trafocalc {

class Form1;

// The calculator's window with plain Win32: the 32 controls of Form1Layout as
// child windows, scaled from twips to the window's DPI so that every caption
// fits the message font, and Form1 behind them.
class Win32Window final {
public:
    // A control's id is this plus its row in Form1Layout::Controls().
    static constexpr int FirstControlId = 100;
    static constexpr wchar_t ClassName[] = L"trafocalc.Form1";

    // Creates the window, hidden, and runs Form1's load event.
    explicit Win32Window(HINSTANCE instance);
    ~Win32Window();
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // Shows the window with the focus in Combo1 and runs its messages until it
    // is closed; returns the program's exit code.
    int Run(int show);

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void CreateControls();
    void DescribeForScreenReaders();
    void UseSystemMetrics(); // the message font and the icons at the window's DPI
    SIZE LayOutControls();   // returns the client area's size in pixels
    void FitWindow(const RECT* suggested);
    void OnSelectionChange(int controlIndex);

    HINSTANCE instance_;
    HWND hwnd_ = nullptr;
    std::array<HWND, Form1Layout::ControlCount> controls_{};
    HFONT font_ = nullptr;
    HICON bigIcon_ = nullptr;
    HICON smallIcon_ = nullptr;
    UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
    HWND lastFocus_ = nullptr;
    IAccPropServices* annotations_ = nullptr;
    Win32Controls form1Controls_;
    std::unique_ptr<Form1> form_;
};

} // namespace trafocalc
