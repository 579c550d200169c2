/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#include "Win32Placement.h"

#include "Win32Dpi.h"

#include <algorithm>

namespace trafocalc {

SIZE Win32Placement::WindowSize(SIZE client, UINT dpi) {
    const SIZE frame = FrameSize(dpi);
    return {client.cx + frame.cx, client.cy + frame.cy};
}

SIZE Win32Placement::FrameSize(UINT dpi) {
    RECT frame{0, 0, 0, 0};
    Win32Dpi::AdjustWindowRect(frame, WindowStyle, WindowExStyle, dpi);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

SIZE Win32Placement::Frame() const {
    RECT outer{}, inside{};
    if (!GetWindowRect(hwnd_, &outer) || !GetClientRect(hwnd_, &inside) || inside.right <= 0 ||
        inside.bottom <= 0) {
        return {0, 0};
    }
    return {(outer.right - outer.left) - inside.right, (outer.bottom - outer.top) - inside.bottom};
}

RECT Win32Placement::OnWorkArea(const RECT& window, const RECT& work) {
    const LONG width = window.right - window.left;
    const LONG height = window.bottom - window.top;
    const LONG x = std::max(work.left, std::min(window.left, work.right - width));
    const LONG y = std::max(work.top, std::min(window.top, work.bottom - height));
    return {x, y, x + width, y + height};
}

bool Win32Placement::MoveTo(const RECT& window, UINT flags) {
    const unsigned changes = dpiChanges_;
    SetWindowPos(hwnd_, nullptr, window.left, window.top, window.right - window.left,
                 window.bottom - window.top, flags | SWP_NOZORDER | SWP_NOACTIVATE);
    return dpiChanges_ == changes;
}

// Only Windows 10 1703 and later ask first; before, the rectangle is the old
// one scaled, frame included, and only its corner is kept.
bool Win32Placement::DpiChanged(UINT dpi) {
    const bool asked = dpiSizeAskedFor_ == dpi;
    dpiSizeAskedFor_ = 0;
    ++dpiChanges_;
    return asked;
}

bool Win32Placement::SizeTo(SIZE client, UINT dpi, const RECT* suggested, bool sizeAsked) {
    if (IsIconic(hwnd_)) {
        PlaceRestored(client, dpi, suggested, sizeAsked);
        return false;
    }
    if (suggested && moving_ != Moving::No) {
        // Dragged across monitors: Windows' rectangle as it is, under the
        // cursor; the client area is mended once the user lets go, also
        // where another change comes inside this one.
        moving_ = Moving::ByUserAcrossDpi;
        return MoveTo(*suggested);
    }
    RECT outer{};
    GetWindowRect(hwnd_, &outer);
    if (suggested && sizeAsked) {
        outer = *suggested;
    } else {
        const POINT at =
            suggested ? POINT{suggested->left, suggested->top} : POINT{outer.left, outer.top};
        // The frame the window has now; a window not yet sized has none to
        // read, and takes Windows' frame for its DPI.
        SIZE frame = Frame();
        if (frame.cx == 0 && frame.cy == 0) {
            frame = FrameSize(dpi);
        }
        outer = {at.x, at.y, at.x + client.cx + frame.cx, at.y + client.cy + frame.cy};
    }
    if (!MoveTo(outer) || !MendClientSize(client)) {
        return false;
    }
    if (const SIZE frame = Frame(); frame.cx > 0) {
        frame_ = frame;
    }
    return moving_ != Moving::No || KeepOnWorkArea();
}

// The user has let go of a window whose DPI changed while it was dragged:
// its client area becomes the layout's, and it comes onto its work area.
void Win32Placement::ExitMove(SIZE client) {
    const bool mend = moving_ == Moving::ByUserAcrossDpi;
    moving_ = Moving::No;
    if (mend && !IsIconic(hwnd_) && MendClientSize(client)) {
        KeepOnWorkArea();
    }
}

bool Win32Placement::Restored(SIZE client, UINT dpi) {
    if (!placeOnRestore_) {
        return false;
    }
    placeOnRestore_ = false;
    return SizeTo(client, dpi, nullptr, false);
}

// Windows 10 1703 draws the frame it was asked about; 8.1 and 10 before 1703
// keep the system's, or scale it only once the window is resized (and Wine
// draws it at the system's DPI): the window grows or shrinks by what its
// client area lacks or has too much.
bool Win32Placement::MendClientSize(SIZE client) {
    for (int pass = 0; pass < 2; ++pass) {
        RECT outer{}, inside{};
        if (!GetWindowRect(hwnd_, &outer) || !GetClientRect(hwnd_, &inside)) {
            return true;
        }
        const LONG dx = client.cx - inside.right;
        const LONG dy = client.cy - inside.bottom;
        if (dx == 0 && dy == 0) {
            return true;
        }
        if (!MoveTo({outer.left, outer.top, outer.right + dx, outer.bottom + dy}, SWP_NOMOVE)) {
            return false;
        }
    }
    return true;
}

// Minimised, the window stays parked where Windows keeps it; the new size
// goes to where it will be restored, on that work area. Restored, the window
// is placed again with the frame it then has.
void Win32Placement::PlaceRestored(SIZE client, UINT dpi, const RECT* suggested, bool sizeAsked) {
    const SIZE frame = frame_.cx > 0 ? frame_ : FrameSize(dpi);
    const SIZE size = suggested && sizeAsked ? SIZE{suggested->right - suggested->left,
                                                    suggested->bottom - suggested->top}
                                             : SIZE{client.cx + frame.cx, client.cy + frame.cy};
    if (SetRestoredPlace(size)) {
        placeOnRestore_ = true;
    }
}

bool Win32Placement::SetRestoredPlace(SIZE size) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(hwnd_, &placement)) {
        return false;
    }
    // The placement is in workspace coordinates: from the work area's corner
    // of the monitor the window is restored on (which MonitorFromWindow gives
    // for a minimised window), not the screen's.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), &monitor)) {
        return false;
    }
    const POINT offset{monitor.rcWork.left - monitor.rcMonitor.left,
                       monitor.rcWork.top - monitor.rcMonitor.top};
    RECT& normal = placement.rcNormalPosition;
    RECT screen{normal.left + offset.x, normal.top + offset.y, normal.left + offset.x + size.cx,
                normal.top + offset.y + size.cy};
    screen = OnWorkArea(screen, monitor.rcWork);
    normal = {screen.left - offset.x, screen.top - offset.y, screen.right - offset.x,
              screen.bottom - offset.y};
    placement.flags = 0;
    placement.showCmd = SW_SHOWMINNOACTIVE; // stays minimised, and not activated
    return SetWindowPlacement(hwnd_, &placement) != FALSE;
}

void Win32Placement::WorkAreaChanged() {
    if (IsIconic(hwnd_)) {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        if (GetWindowPlacement(hwnd_, &placement)) {
            const RECT& normal = placement.rcNormalPosition;
            SetRestoredPlace({normal.right - normal.left, normal.bottom - normal.top});
        }
    } else if (moving_ == Moving::No) {
        KeepOnWorkArea();
    }
}

// ptMaxPosition counts from the monitor's corner, and Windows moves it onto
// the monitor the window zooms on; the normal place, from the work area's.
// A size smaller than the monitor is taken as it is.
void Win32Placement::ZoomAsNormal(MINMAXINFO& info) const {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetWindowPlacement(hwnd_, &placement) ||
        !GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), &monitor)) {
        return;
    }
    const RECT& normal = placement.rcNormalPosition;
    info.ptMaxSize = {normal.right - normal.left, normal.bottom - normal.top};
    info.ptMaxPosition = {normal.left + monitor.rcWork.left - monitor.rcMonitor.left,
                          normal.top + monitor.rcWork.top - monitor.rcMonitor.top};
}

bool Win32Placement::KeepOnWorkArea() {
    RECT window{};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetWindowRect(hwnd_, &window) ||
        !GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), &monitor)) {
        return true;
    }
    const RECT placed = OnWorkArea(window, monitor.rcWork);
    return (placed.left == window.left && placed.top == window.top) || MoveTo(placed, SWP_NOSIZE);
}

} // namespace trafocalc
