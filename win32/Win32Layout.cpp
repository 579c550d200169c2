/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#include "Win32Layout.h"

#include "Win32Controls.h"
#include "Win32Dpi.h"

#include <commctrl.h>

#include <algorithm>
#include <cstddef>
#include <string>

namespace trafocalc {
namespace {

// How many items a list shows when dropped down.
constexpr int VisibleItems = 12;

SIZE TextSize(HDC dc, const char* utf8) {
    const std::wstring text = Win32Controls::Wide(utf8);
    SIZE size{0, 0};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

} // namespace

Win32Layout::Fit Win32Layout::Measure(HFONT font, UINT dpi) {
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

SIZE Win32Layout::ClientSize(const Fit& fit) {
    return {Form1Layout::Pixels(Form1Layout::ClientWidth, fit.pixelsPerTwip),
            Form1Layout::Pixels(Form1Layout::ClientHeight, fit.pixelsPerTwip)};
}

DWORD Win32Layout::Create(HWND parent, HINSTANCE instance, HFONT font, const Fit& fit,
                          Win32Controls& form1Controls) {
    const auto controls = Form1Layout::Controls();
    // Windows takes both the Tab order and a control's name for screen readers
    // from the order the windows are made in.
    for (std::size_t row : Form1Layout::ReadingOrder()) {
        const ControlLayout& control = controls[row];
        const wchar_t* windowClass = WC_STATICW;
        DWORD style = WS_CHILD | WS_VISIBLE;
        DWORD exStyle = 0;
        switch (control.kind) {
        case ControlKind::Frame:
            windowClass = WC_BUTTONW;
            style |= BS_GROUPBOX;
            break;
        case ControlKind::Label:
        case ControlKind::TransparentLabel:
            style |= SS_LEFT | SS_NOPREFIX;
            break;
        case ControlKind::CentredLabel:
            style |= SS_CENTER | SS_NOPREFIX;
            break;
        case ControlKind::List:
            windowClass = WC_COMBOBOXW;
            style |= WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
            break;
        case ControlKind::ResultBox:
            windowClass = WC_EDITW;
            style |= WS_TABSTOP | ES_READONLY | ES_AUTOHSCROLL;
            exStyle = WS_EX_CLIENTEDGE;
            break;
        }
        const std::wstring text = Win32Controls::Wide(control.caption);
        const PixelRect r = ControlRect(control, fit);
        const HWND child = CreateWindowExW(
            exStyle, windowClass, text.c_str(), style, r.left, r.top, r.width, r.height, parent,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(FirstControlId + static_cast<int>(row))),
            instance, nullptr);
        if (!child) {
            return GetLastError();
        }
        controls_[row] = child;
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (control.kind == ControlKind::List) {
            SizeListItems(child, control, fit, true);
            // Common controls 6 show as many items as asked; older ones as
            // the height allows.
            SendMessageW(child, CB_SETMINVISIBLE, VisibleItems, 0);
            form1Controls.SetList(control.number, child);
        } else if (control.kind == ControlKind::ResultBox) {
            form1Controls.SetBox(control.number, child);
        }
    }
    return ERROR_SUCCESS;
}

void Win32Layout::LayOut(const Fit& fit) const {
    const auto controls = Form1Layout::Controls();
    for (std::size_t row = 0; row < controls.size(); ++row) {
        const HWND child = controls_[row];
        if (!child) {
            continue; // a DPI change while the window is being made: none yet
        }
        if (controls[row].kind == ControlKind::List) {
            SizeListItems(child, controls[row], fit, false);
        }
        const PixelRect r = ControlRect(controls[row], fit);
        SetWindowPos(child, nullptr, r.left, r.top, r.width, r.height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void Win32Layout::SetFont(HFONT font) const {
    for (HWND control : controls_) {
        if (control) {
            SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        }
    }
}

const ControlLayout* Win32Layout::RowOf(int id) {
    const int row = id - FirstControlId;
    return row >= 0 && row < static_cast<int>(Form1Layout::ControlCount)
               ? &Form1Layout::Controls()[static_cast<std::size_t>(row)]
               : nullptr;
}

// A control's rectangle in `fit`, a list's with its dropped-down part.
PixelRect Win32Layout::ControlRect(const ControlLayout& control, const Fit& fit) {
    PixelRect r = Form1Layout::ClientRect(control, fit.pixelsPerTwip);
    if (control.kind == ControlKind::List) {
        r.height +=
            VisibleItems * fit.textHeight + 2 * Win32Dpi::SystemMetric(SM_CYFIXEDFRAME, fit.dpi);
    }
    return r;
}

// A list's closed field as high as the table says, its items a line each.
// Setting a height resizes the list and its drop-down window: a list just
// made sends only what its font has not already given it (a re-fit sends
// both, which the list then measures itself by). The field is judged by the
// list's own height, as CB_GETITEMHEIGHT's field height is not what
// CB_SETITEMHEIGHT was given everywhere (Wine's is 2 more).
void Win32Layout::SizeListItems(HWND combo, const ControlLayout& list, const Fit& fit,
                                bool justMade) {
    const int field = Form1Layout::ClientRect(list, fit.pixelsPerTwip).height;
    const int edge = 2 * Win32Dpi::SystemMetric(SM_CYFIXEDFRAME, fit.dpi);
    RECT closed{};
    if (!justMade || !GetWindowRect(combo, &closed) || closed.bottom - closed.top != field) {
        SendMessageW(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1),
                     std::max(fit.textHeight, field - edge));
    }
    if (!justMade || SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0) != fit.textHeight) {
        SendMessageW(combo, CB_SETITEMHEIGHT, 0, fit.textHeight);
    }
}

} // namespace trafocalc
