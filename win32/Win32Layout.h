/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#pragma once

#include "Form1Layout.h"

#include <windows.h>

#include <array>

namespace trafocalc {

class Win32Controls;

// The 32 controls of Form1Layout as child windows of the calculator's window,
// made from the table and laid out from twips at the window's DPI so that
// every caption fits the message font. Their handles are kept here alone and
// lent, never copied; Windows destroys the controls with the window.
class Win32Layout final {
public:
    // A control's id is this plus its row in Form1Layout::Controls().
    static constexpr int FirstControlId = 100;
    using Handles = std::array<HWND, Form1Layout::ControlCount>;

    // Pixels per twip at which every caption fits a font at `dpi`, and the
    // font's line height: one computation for the layout and for Windows'
    // question before a DPI change.
    struct Fit {
        double pixelsPerTwip;
        int textHeight;
        UINT dpi;
    };
    static Fit Measure(HFONT font, UINT dpi);
    static SIZE ClientSize(const Fit& fit);

    // Makes every control in `parent`, at `fit` and in `font`, in the
    // reading order, and hands Form1's lists and boxes to `form1Controls`.
    // Windows' error code where one could not be made, else ERROR_SUCCESS.
    DWORD Create(HWND parent, HINSTANCE instance, HFONT font, const Fit& fit,
                 Win32Controls& form1Controls);
    // Every control made so far moved and sized to `fit`.
    void LayOut(const Fit& fit) const;
    void SetFont(HFONT font) const;
    // Each control by its row in Form1Layout::Controls(); null until made.
    const Handles& Controls() const { return controls_; }
    // The control that takes the focus first.
    HWND First() const { return controls_[Form1Layout::FocusOrder().front()]; }
    // The layout row of a control id, or null where it is none of them.
    static const ControlLayout* RowOf(int id);

private:
    static PixelRect ControlRect(const ControlLayout& control, const Fit& fit);
    static void SizeListItems(HWND combo, const ControlLayout& list, const Fit& fit, bool justMade);

    Handles controls_{};
};

} // namespace trafocalc
