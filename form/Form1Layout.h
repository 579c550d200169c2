/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#pragma once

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
};

// The calculator window as data, for every front end: its caption, its client
// area and its 32 controls in twips (1/1440 inch), in the order they are built.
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
    // focus order, right after the labels that precede it in the table, then
    // the last labels. Screen readers name a control by the label before it,
    // and the document's order is its focus order.
    static std::vector<std::size_t> ReadingOrder();

    static bool IsLabel(ControlKind kind) {
        return kind == ControlKind::Label || kind == ControlKind::CentredLabel ||
               kind == ControlKind::TransparentLabel;
    }
    static bool TakesFocus(ControlKind kind) {
        return kind == ControlKind::List || kind == ControlKind::ResultBox;
    }
    // N when `control` is LabelN naming ComboN (Label1…Label5, the captions of
    // the lists), else 0.
    static int ListNamedBy(const ControlLayout& control) {
        return IsLabel(control.kind) && control.frame == 1 && control.number <= 5 ? control.number
                                                                                  : 0;
    }
};

} // namespace trafocalc
