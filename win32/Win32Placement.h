/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#pragma once

#include <windows.h>

namespace trafocalc {

// Where the calculator's window stands and how large it is: the scale at
// which every caption fits the message font, the window sized so that its
// client area is the layout's at each DPI step, minimised or not, and kept on
// its monitor's work area. A DPI change that comes inside one of its own
// SetWindowPos calls (most of the window moved onto a monitor of another DPI)
// lays everything out anew; the re-fit it came in then stops and leaves that.
class Win32Placement final {
public:
    static constexpr DWORD WindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU; // fixed border
    static constexpr DWORD WindowExStyle = WS_EX_CONTROLPARENT;

    // Pixels per twip at which every caption fits `font` at `dpi`, and the
    // font's line height: one computation for the layout and for Windows'
    // question before a DPI change.
    struct Fit {
        double pixelsPerTwip;
        int textHeight;
        UINT dpi;
    };
    static Fit Measure(HFONT font, UINT dpi);
    static SIZE ClientSize(const Fit& fit);
    static SIZE WindowSize(const Fit& fit); // the layout plus Windows' frame at its DPI
    // `window` moved onto `work`, or, where it is larger, with its caption at
    // the work area's top left.
    static RECT OnWorkArea(const RECT& window, const RECT& work);

    void Attach(HWND window) { hwnd_ = window; }

    // Windows asked (WM_GETDPISCALEDSIZE) the size the window will want at `dpi`.
    void SizeAsked(UINT dpi) { dpiSizeAskedFor_ = dpi; }
    // WM_DPICHANGED to `dpi` has come: whether Windows asked the size first.
    bool DpiChanged(UINT dpi);
    // The window sized to `fit` with the layout's client area: at a DPI change
    // Windows asked about, in the `suggested` rectangle; at any other, at its
    // corner; otherwise where the window stands. Then kept on its work area,
    // unless the user is moving it, and drawn again if shown.
    void Place(const Fit& fit, const RECT* suggested, bool sizeAsked);
    // The user's move or size loop (WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE): a DPI
    // change meanwhile takes Windows' rectangle as it is, and the client area
    // is mended, for `font` at `dpi`, once the user lets go.
    void EnterMove() { userMoving_ = true; }
    void ExitMove(HFONT font, UINT dpi);
    // Restored (WM_SIZE): a re-fit made while minimised is placed again now
    // that the restored frame is known.
    void Restored(HFONT font, UINT dpi);
    // The frame, the background and every control drawn again, if shown.
    void Repaint() const;
    // The taskbar moved or changed size (SPI_SETWORKAREA): the window, or its
    // restored place when minimised, back onto its work area.
    void WorkAreaChanged();
    // WM_GETMINMAXINFO: a zoom, which the window never asks for but Windows
    // may impose (a "Maximised" shortcut's command taken by the first
    // ShowWindow), keeps the window's normal place and size, so that nothing
    // on the screen changes before it is restored.
    void ZoomAsNormal(MINMAXINFO& info) const;

private:
    // Whether a DPI change began and ended since `changes` was read from
    // dpiChanges_: inside a SetWindowPos of the caller's, which then stops.
    bool DpiChangedSince(unsigned changes) const { return dpiChanges_ != changes; }
    static SIZE FrameSize(UINT dpi); // Windows' frame at `dpi`, for a window with none yet
    void MendClientSize(SIZE client);
    void PlaceRestored(SIZE client, UINT dpi, const RECT* suggested, bool sizeAsked);
    // The restored place of a minimised window set to `size`, on its work area.
    bool SetRestoredPlace(SIZE size);
    void KeepOnWorkArea();

    HWND hwnd_ = nullptr;
    UINT dpiSizeAskedFor_ = 0;    // the DPI of Windows' last WM_GETDPISCALEDSIZE
    SIZE frame_{};                // the frame as last seen, not minimised
    bool placeOnRestore_ = false; // refitted while minimised
    bool userMoving_ = false;     // inside a move or size loop: the user places it
    bool mendAfterMove_ = false;  // a DPI change came while the user moved it
    unsigned dpiChanges_ = 0;     // WM_DPICHANGED messages so far
};

} // namespace trafocalc
