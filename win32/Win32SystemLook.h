/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#pragma once

#include <windows.h>

namespace trafocalc {

class Win32Layout;

// How the window looks by the system's settings: the message font and the
// icons at the window's DPI, the scheme's colours passed on to the controls,
// and drawing it all again. Owns the font and the icons.
class Win32SystemLook final {
public:
    explicit Win32SystemLook(HINSTANCE instance) : instance_(instance) {}
    ~Win32SystemLook();
    Win32SystemLook(const Win32SystemLook&) = delete;
    Win32SystemLook& operator=(const Win32SystemLook&) = delete;

    void Attach(HWND window) { hwnd_ = window; }
    // The message font at `dpi`, or null.
    static HFONT MessageFont(UINT dpi);
    // Takes the message font and the icons as the system gives them at `dpi`
    // and gives the font to `layout`'s controls; what cannot be made keeps
    // what the window has.
    void Take(UINT dpi, const Win32Layout& layout);
    HFONT Font() const { return font_; }
    // A colour scheme changed (WM_SYSCOLORCHANGE): common controls keep
    // colours of their own and learn of it only from their parent.
    void PassColourChange(const Win32Layout& layout, UINT message, WPARAM wParam,
                          LPARAM lParam) const;
    // The frame, the background and every control drawn again, if shown.
    void Repaint() const;

private:
    void TakeIcon(int metric, UINT dpi, HICON& kept, WPARAM which);

    HINSTANCE instance_;
    HWND hwnd_ = nullptr;
    HFONT font_ = nullptr;
    HICON bigIcon_ = nullptr;
    HICON smallIcon_ = nullptr;
};

} // namespace trafocalc
