/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#pragma once

#include "Win32Controls.h"
#include "Win32Focus.h"
#include "Win32Layout.h"
#include "Win32Placement.h"
#include "Win32SystemLook.h"

#include <windows.h>

#include <memory>
#include <string>

namespace trafocalc {

class Form1;
class Win32ScreenReaderNames;

// The calculator's window with plain Win32: its class, its making, its
// message switch and loop, and how it is first shown. Each concern behind the
// switch has a room of its own: the controls (Win32Layout), where the window
// stands (Win32Placement), the keyboard focus (Win32Focus), the system's
// font, icons and colours (Win32SystemLook) and the names for screen readers
// (Win32ScreenReaderNames); Form1 behind the controls.
class Win32Window final {
public:
    // A control's id is this plus its row in Form1Layout::Controls().
    static constexpr int FirstControlId = Win32Layout::FirstControlId;
    static constexpr wchar_t ClassName[] = L"trafocalc.Form1";

    // Creates the window, hidden, and runs Form1's load event.
    explicit Win32Window(HINSTANCE instance);
    ~Win32Window();
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // Whether the window and every control were made; if not, there is no
    // window and Run returns 1 at once.
    bool Created() const { return hwnd_ != nullptr && form_ != nullptr; }
    HWND Handle() const { return hwnd_; }
    // Why the window could not be made: Windows' error code (GetLastError),
    // 0 where Windows gave none.
    DWORD Error() const { return error_; }
    // What the program says when the window could not be made, with `error`.
    static std::wstring FailureMessage(DWORD error);

    // Shows the window as `show` (the shortcut's or the starting program's
    // SW_ value) asks, never zoomed, names the controls for screen readers,
    // and gives Combo1 the focus, or, where the window was not activated
    // (minimised, or not to be activated), when the user activates it.
    void Show(int show);
    // Show, then runs the window's messages until it is closed; returns the
    // program's exit code.
    int Run(int show);

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The message switch's cases, each named for what it does.
    void OnCommand(WPARAM wParam);
    LRESULT OnColourStatic(HWND hwnd, WPARAM wParam, LPARAM lParam);
    bool OnActivate(WPARAM wParam);
    void OnSize(WPARAM wParam);
    LRESULT OnGetDpiScaledSize(UINT dpi, SIZE& size);
    void OnDpiChanged(UINT dpi, const RECT& suggested);
    void OnSettingChange(WPARAM wParam, LPARAM lParam);
    void OnDestroy();
    void NameControls();

    // The layout's client area for the window's font and DPI.
    SIZE ClientSize() const;
    // Takes the system's font and icons at the window's DPI, lays out the
    // controls, then places the window. `sizeAsked`: Windows asked
    // WM_GETDPISCALEDSIZE before suggesting the rectangle.
    void Refit(const RECT* suggested, bool sizeAsked);

    HINSTANCE instance_;
    HWND hwnd_ = nullptr;
    UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
    DWORD error_ = ERROR_SUCCESS;
    bool running_ = false; // the message loop runs: closing ends it
    bool showing_ = false; // inside Show's ShowWindow, which Windows may turn into a zoom
    bool com_ = false;     // COM initialised for the names, until destroyed
    Win32SystemLook look_;
    Win32Layout layout_;
    Win32Placement placement_;
    Win32Focus focus_;
    std::unique_ptr<Win32ScreenReaderNames> names_;
    Win32Controls form1Controls_;
    std::unique_ptr<Form1> form_;
};

} // namespace trafocalc
