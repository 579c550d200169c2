/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#include "Win32Placement.h"

#include "Form1Layout.h"
#include "Win32Controls.h"
#include "Win32Dpi.h"

#include <algorithm>
#include <string>

namespace trafocalc {
namespace {

SIZE TextSize(HDC dc, const char* utf8) {
    const std::wstring text = Win32Controls::Wide(utf8);
    SIZE size{0, 0};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

} // namespace

Win32Placement::Fit Win32Placement::Measure(HFONT font, UINT dpi) {
    Fit fit{dpi / 1440.0, 0, dpi};
    const HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) {
        return fit;
    }
    const HGDIOBJ oldFont = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW text{};
    GetTextMetricsW(dc, &text);
    fit.textHeight = text.tmHeight;
    fit.pixelsPerTwip =
        Form1Layout::FitPixelsPerTwip(dpi / 1440.0, [dc, &text](const ControlLayout& control) {
            const SIZE size = TextSize(dc, control.caption);
            // A frame's caption sits between its border's corners.
            const LONG corners = control.kind == ControlKind::Frame ? 4 * text.tmAveCharWidth : 0;
            return PixelSize{double(size.cx + corners), double(text.tmHeight)};
        });
    SelectObject(dc, oldFont);
    DeleteDC(dc);
    return fit;
}

SIZE Win32Placement::ClientSize(const Fit& fit) {
    return {Form1Layout::Pixels(Form1Layout::ClientWidth, fit.pixelsPerTwip),
            Form1Layout::Pixels(Form1Layout::ClientHeight, fit.pixelsPerTwip)};
}

SIZE Win32Placement::WindowSize(const Fit& fit) {
    const SIZE client = ClientSize(fit);
    const SIZE frame = FrameSize(fit.dpi);
    return {client.cx + frame.cx, client.cy + frame.cy};
}

SIZE Win32Placement::FrameSize(UINT dpi) {
    RECT frame{0, 0, 0, 0};
    Win32Dpi::AdjustWindowRect(frame, WindowStyle, WindowExStyle, dpi);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

RECT Win32Placement::OnWorkArea(const RECT& window, const RECT& work) {
    const LONG width = window.right - window.left;
    const LONG height = window.bottom - window.top;
    const LONG x = std::max(work.left, std::min(window.left, work.right - width));
    const LONG y = std::max(work.top, std::min(window.top, work.bottom - height));
    return {x, y, x + width, y + height};
}

// Only Windows 10 1703 and later ask first; before, the rectangle is the old
// one scaled, frame included, and only its corner is kept.
bool Win32Placement::DpiChanged(UINT dpi) {
    const bool asked = dpiSizeAskedFor_ == dpi;
    dpiSizeAskedFor_ = 0;
    ++dpiChanges_;
    return asked;
}

void Win32Placement::Place(const Fit& fit, const RECT* suggested, bool sizeAsked) {
    const SIZE client = ClientSize(fit);
    if (IsIconic(hwnd_)) {
        PlaceRestored(client, fit.dpi, suggested, sizeAsked);
        return;
    }
    RECT outer{}, inside{};
    GetWindowRect(hwnd_, &outer);
    GetClientRect(hwnd_, &inside);
    // Each SetWindowPos below may move most of the window onto a monitor of
    // another DPI, and Windows then sends WM_DPICHANGED inside it, which lays
    // everything out anew: this re-fit then stops and leaves that as it is.
    const unsigned changes = dpiChanges_;
    if (suggested && userMoving_) {
        // Dragged across monitors: Windows' rectangle as it is, under the
        // cursor; the client area is mended once the user lets go.
        SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        // Set whether or not a change came inside: that one is mended too.
        mendAfterMove_ = true;
        if (!DpiChangedSince(changes)) {
            Repaint();
        }
        return;
    }
    if (suggested && sizeAsked) {
        outer = *suggested;
    } else {
        const POINT at =
            suggested ? POINT{suggested->left, suggested->top} : POINT{outer.left, outer.top};
        // The frame the window has now; a window not yet sized has none to
        // read, and takes Windows' frame for its DPI.
        const SIZE frame = inside.right > 0 && inside.bottom > 0
                               ? SIZE{(outer.right - outer.left) - inside.right,
                                      (outer.bottom - outer.top) - inside.bottom}
                               : FrameSize(fit.dpi);
        outer = {at.x, at.y, at.x + client.cx + frame.cx, at.y + client.cy + frame.cy};
    }
    SetWindowPos(hwnd_, nullptr, outer.left, outer.top, outer.right - outer.left,
                 outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
    if (DpiChangedSince(changes)) {
        return;
    }
    MendClientSize(client);
    if (DpiChangedSince(changes)) {
        return;
    }
    if (GetWindowRect(hwnd_, &outer) && GetClientRect(hwnd_, &inside)) {
        frame_ = {(outer.right - outer.left) - inside.right,
                  (outer.bottom - outer.top) - inside.bottom};
    }
    if (!userMoving_) {
        KeepOnWorkArea();
        if (DpiChangedSince(changes)) {
            return;
        }
    }
    Repaint();
}

// The user has let go of a window whose DPI changed while it was dragged:
// its client area becomes the layout's, and it comes onto its work area.
void Win32Placement::ExitMove(HFONT font, UINT dpi) {
    userMoving_ = false;
    if (!mendAfterMove_ || IsIconic(hwnd_)) {
        return;
    }
    mendAfterMove_ = false;
    const unsigned changes = dpiChanges_;
    MendClientSize(ClientSize(Measure(font, dpi)));
    if (!DpiChangedSince(changes)) {
        KeepOnWorkArea();
    }
}

void Win32Placement::Restored(HFONT font, UINT dpi) {
    if (placeOnRestore_) {
        placeOnRestore_ = false;
        Place(Measure(font, dpi), nullptr, false);
    }
}

// Windows 10 1703 draws the frame it was asked about; 8.1 and 10 before 1703
// keep the system's, or scale it only once the window is resized (and Wine
// draws it at the system's DPI): the window grows or shrinks by what its
// client area lacks or has too much.
void Win32Placement::MendClientSize(SIZE client) {
    const unsigned changes = dpiChanges_;
    for (int pass = 0; pass < 2 && !DpiChangedSince(changes); ++pass) {
        RECT outer{}, inside{};
        if (!GetWindowRect(hwnd_, &outer) || !GetClientRect(hwnd_, &inside)) {
            return;
        }
        const LONG dx = client.cx - inside.right;
        const LONG dy = client.cy - inside.bottom;
        if (dx == 0 && dy == 0) {
            return;
        }
        SetWindowPos(hwnd_, nullptr, 0, 0, outer.right - outer.left + dx,
                     outer.bottom - outer.top + dy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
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
    } else if (!userMoving_) {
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

void Win32Placement::KeepOnWorkArea() {
    RECT window{};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetWindowRect(hwnd_, &window) ||
        !GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), &monitor)) {
        return;
    }
    const RECT placed = OnWorkArea(window, monitor.rcWork);
    if (placed.left != window.left || placed.top != window.top) {
        SetWindowPos(hwnd_, nullptr, placed.left, placed.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// A hidden window has nothing on the screen to draw again: it is drawn whole
// when first shown.
void Win32Placement::Repaint() const {
    if (IsWindowVisible(hwnd_)) {
        RedrawWindow(hwnd_, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
}

} // namespace trafocalc
