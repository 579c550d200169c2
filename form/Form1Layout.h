/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

namespace trafocalc {

enum class ControlKind { Frame, Label, CentredLabel, TransparentLabel, List, ResultBox };

// One control of the window. Frames lie on the window, everything else in the
// frame named by `frame`; rectangles are in twips from the parent's outer corner.
struct ControlLayout {
    const char* name; // the control's name: object name on the desktop, id in the page
    ControlKind kind;
    int number; // N of FrameN, ComboN, TextN, LabelN
    int frame;  // 0: the window, 1: Frame1, 2: Frame2
    int left, top, width, height;
    const char* caption; // a frame's or label's caption, a result box's first text
    int tabIndex;
    // Lists and result boxes: what a screen reader calls the control (the label,
    // with its frame's heading where the label alone is ambiguous), and its unit
    // in words, "" where it has none.
    const char* accessibleName;
    const char* unit;
    // Labels: the control the label belongs to, the one it names (its caption,
    // to its left), measures (its unit, to its right) or heads (a centred
    // heading above it); "" for any other control.
    const char* labelFor;
};

// What a label is to the control it belongs to.
enum class LabelRole { None, Caption, Unit, Heading };

// A caption's size in pixels as a front end draws it.
struct PixelSize {
    double width, height;
};

// A rectangle in whole pixels.
struct PixelRect {
    int left, top, width, height;
};

// The calculator window as data, for every front end: its caption, its client
// area and its 32 controls in twips (1/1440 inch), in the table's order; the
// rule that turns twips into pixels; and which label belongs to which control.
class Form1Layout {
public:
    static constexpr const char* Caption = "Расчёт трансформатора питания";
    static constexpr int TwipsPerPixelAt96Dpi = 15;
    static constexpr int ClientWidth = 4455;
    static constexpr int ClientHeight = 4575;
    static constexpr std::size_t ControlCount = 32;

    static std::span<const ControlLayout> Controls();
    // Indexes into Controls() of the controls that take the focus, by tab index.
    static std::vector<std::size_t> FocusOrder();
    // Indexes into Controls() in the order a front end puts them in the window
    // or the document: the frames, then each control that takes the focus, in
    // focus order, right after its heading and caption and before its unit.
    // Screen readers name a control by the label before it, and the
    // document's order is its focus order.
    static std::vector<std::size_t> ReadingOrder();

    // How many pixels a twip becomes: the smallest number, at least
    // `floorPixelsPerTwip` (the screen's own, DPI / 1440), at which every
    // label's and frame's caption fits its rectangle, the way dialog units
    // follow a dialog's font. `captionSize` measures a label's caption, or a
    // frame's with the room its border takes beside it, in the front end's font.
    // A template, so that the measure is called directly: the page runs this
    // before its first paint in a module of its own, without a C++ library.
    template <class CaptionSize>
    static double FitPixelsPerTwip(double floorPixelsPerTwip, CaptionSize captionSize) {
        double pixelsPerTwip = floorPixelsPerTwip;
        for (const ControlLayout& control : Controls()) {
            if (IsLabel(control.kind) || control.kind == ControlKind::Frame) {
                const PixelSize need = captionSize(control);
                pixelsPerTwip = std::max(
                    {pixelsPerTwip, need.width / control.width, need.height / control.height});
            }
        }
        return pixelsPerTwip;
    }
    static int Pixels(int twips, double pixelsPerTwip);
    // `control`'s rectangle from its parent's corner (its frame's or the
    // window client area's), and from the client area's corner.
    static PixelRect Rect(const ControlLayout& control, double pixelsPerTwip);
    static PixelRect ClientRect(const ControlLayout& control, double pixelsPerTwip);
    // The top of a frame's first row, in twips from the frame's corner: the
    // band its caption has above its controls.
    static int FirstRowTop(const ControlLayout& frame);

    static bool IsLabel(ControlKind kind) {
        return kind == ControlKind::Label || kind == ControlKind::CentredLabel ||
               kind == ControlKind::TransparentLabel;
    }
    static bool TakesFocus(ControlKind kind) {
        return kind == ControlKind::List || kind == ControlKind::ResultBox;
    }
    // The control a label belongs to (its table's `labelFor`), nullptr for
    // one that is not a label; and what the label is to it.
    static const ControlLayout* LabelledControl(const ControlLayout& label);
    static LabelRole RoleOf(const ControlLayout& label);
    // Indexes into Controls() of the labels in `role` to the control at
    // `control`, in table order.
    static std::vector<std::size_t> LabelsOf(std::size_t control, LabelRole role);
    // N when `control` is the caption of ComboN, else 0.
    static int ListNamedBy(const ControlLayout& control);
};

} // namespace trafocalc
