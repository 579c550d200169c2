/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#pragma once

#include <windows.h>

namespace trafocalc {

// Where the calculator's window stands and how large it is: sized so that its
// client area is the layout's, minimised or not, and kept on its monitor's
// work area. Every move goes through MoveTo, which tells whether a DPI change
// came inside it (most of the window moved onto a monitor of another DPI):
// that change has laid everything out anew, and the placement it came in
// stops and leaves that as it is.
class Win32Placement final {
public:
    static constexpr DWORD WindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU; // fixed border
    static constexpr DWORD WindowExStyle = WS_EX_CONTROLPARENT;

    // The window around a client area of `client` with Windows' frame at `dpi`.
    static SIZE WindowSize(SIZE client, UINT dpi);
    // `window` moved onto `work`, or, where it is larger, with its caption at
    // the work area's top left.
    static RECT OnWorkArea(const RECT& window, const RECT& work);

    void Attach(HWND window) { hwnd_ = window; }

    // Windows asked (WM_GETDPISCALEDSIZE) the size the window will want at `dpi`.
    void SizeAsked(UINT dpi) { dpiSizeAskedFor_ = dpi; }
    // WM_DPICHANGED to `dpi` has come: whether Windows asked the size first.
    bool DpiChanged(UINT dpi);
    // The window sized around a client area of `client` at `dpi`: at a DPI
    // change Windows asked about, in the `suggested` rectangle; at any other,
    // at its corner; otherwise where the window stands. Then kept on its work
    // area, unless the user is moving it. Whether it is to be drawn again: not
    // where a DPI change inside has already laid out and drawn it, nor while
    // minimised.
    bool SizeTo(SIZE client, UINT dpi, const RECT* suggested, bool sizeAsked);
    // The user's move or size loop (WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE): a DPI
    // change meanwhile takes Windows' rectangle as it is, and the client area
    // is made `client` once the user lets go.
    void EnterMove() { moving_ = Moving::ByUser; }
    void ExitMove(SIZE client);
    // A re-fit was made while minimised: the window is to be placed again
    // once restored, when the restored frame is known.
    bool RefittedWhileMinimised() const { return placeOnRestore_; }
    // Restored (WM_SIZE): a re-fit made while minimised placed again, at
    // `client` and `dpi`. Whether it is to be drawn again.
    bool Restored(SIZE client, UINT dpi);
    // The taskbar moved or changed size (SPI_SETWORKAREA): the window, or its
    // restored place when minimised, back onto its work area.
    void WorkAreaChanged();
    // WM_GETMINMAXINFO while first shown: a zoom, which the window never
    // asks for but Windows may impose (a "Maximised" shortcut's command taken
    // by the first ShowWindow), keeps the window's normal place and size, so
    // that nothing on the screen changes before it is restored.
    void ZoomAsNormal(MINMAXINFO& info) const;

private:
    enum class Moving {
        No,
        ByUser,         // inside the user's move or size loop: the user places it
        ByUserAcrossDpi // and a DPI change came meanwhile: mended when let go
    };
    static SIZE FrameSize(UINT dpi); // Windows' frame at `dpi`, for a window with none yet
    // The frame the window has now, or none where it has no client area yet.
    SIZE Frame() const;
    // SetWindowPos without activating or reordering; false where a DPI change
    // came inside it, after which the caller stops.
    bool MoveTo(const RECT& window, UINT flags = 0);
    bool MendClientSize(SIZE client);
    void PlaceRestored(SIZE client, UINT dpi, const RECT* suggested, bool sizeAsked);
    // The restored place of a minimised window set to `size`, on its work area.
    bool SetRestoredPlace(SIZE size);
    bool KeepOnWorkArea();

    HWND hwnd_ = nullptr;
    UINT dpiSizeAskedFor_ = 0;    // the DPI of Windows' last WM_GETDPISCALEDSIZE
    SIZE frame_{};                // the frame as last seen, not minimised
    bool placeOnRestore_ = false; // refitted while minimised
    Moving moving_ = Moving::No;
    unsigned dpiChanges_ = 0; // WM_DPICHANGED messages so far
};

} // namespace trafocalc
