/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#include "Form1Layout.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace trafocalc {
namespace {

using enum ControlKind;

// clang-format off
constexpr ControlLayout Controls[] = {
    {"Frame1",  Frame, 1, 0, 0, 0,    4455, 1935, "Исходные данные:",   0, "", "", ""},
    {"Frame2",  Frame, 2, 0, 0, 2040, 4455, 2535, "Результат расчёта:", 1, "", "", ""},

    {"Label1",  Label, 1, 1, 120,  270,  1815, 255, "Входное напряжение",     6,  "", "", "Combo1"},
    {"Combo1",  List,  1, 1, 2280, 240,  1455, 315, "",                       2,  "Входное напряжение", "в вольтах", ""},
    {"Label6",  Label, 6, 1, 3840, 270,  255,  255, "В",                      12, "", "", "Combo1"},
    {"Label2",  Label, 2, 1, 120,  585,  1935, 255, "Выходное напряжение",    7,  "", "", "Combo2"},
    {"Combo2",  List,  2, 1, 2280, 555,  1455, 315, "",                       3,  "Выходное напряжение", "в вольтах", ""},
    {"Label7",  Label, 7, 1, 3840, 585,  255,  255, "В",                      13, "", "", "Combo2"},
    {"Label3",  Label, 3, 1, 120,  900,  1815, 255, "Ток нагрузки",           8,  "", "", "Combo3"},
    {"Combo3",  List,  3, 1, 2280, 870,  1455, 315, "",                       4,  "Ток нагрузки", "в амперах", ""},
    {"Label8",  Label, 8, 1, 3840, 900,  375,  255, "А",                      14, "", "", "Combo3"},
    {"Label4",  Label, 4, 1, 120,  1230, 2055, 255, "Сечение магнитопровода", 9,  "", "", "Combo4"},
    {"Combo4",  List,  4, 1, 2280, 1185, 1455, 315, "",                       5,  "Сечение магнитопровода", "в квадратных сантиметрах", ""},
    {"Label9",  Label, 9, 1, 3840, 1230, 495,  255, "см^2",                   15, "", "", "Combo4"},
    {"Label5",  Label, 5, 1, 120,  1530, 1935, 255, "Тип магнитопровода",     11, "", "", "Combo5"},
    {"Combo5",  List,  5, 1, 2280, 1500, 1455, 315, "",                       10, "Тип магнитопровода", "", ""},

    {"Label10", CentredLabel,     10, 2, 120,  240,  4215, 255, "Первичная обмотка:",    20, "", "", "Text1"},
    {"Label11", Label,            11, 2, 120,  510,  1575, 255, "Количество витков",     21, "", "", "Text1"},
    {"Text1",   ResultBox,        1,  2, 2280, 480,  1455, 285, "0",                     31, "Первичная обмотка: количество витков", "", ""},
    {"Label12", Label,            12, 2, 120,  795,  1575, 255, "Диаметр провода",       22, "", "", "Text2"},
    {"Text2",   ResultBox,        2,  2, 2280, 765,  1455, 285, "0",                     16, "Первичная обмотка: диаметр провода", "в миллиметрах", ""},
    {"Label18", Label,            18, 2, 3840, 795,  495,  255, "мм",                    28, "", "", "Text2"},
    {"Label13", CentredLabel,     13, 2, 120,  1200, 4215, 255, "Вторичная обмотка:",    23, "", "", "Text3"},
    {"Label14", Label,            14, 2, 120,  1470, 1815, 255, "Количество витков",     24, "", "", "Text3"},
    {"Text3",   ResultBox,        3,  2, 2280, 1440, 1455, 285, "0",                     17, "Вторичная обмотка: количество витков", "", ""},
    {"Label15", Label,            15, 2, 120,  1755, 1935, 255, "Диаметр провода",       25, "", "", "Text4"},
    {"Text4",   ResultBox,        4,  2, 2280, 1725, 1455, 285, "0",                     18, "Вторичная обмотка: диаметр провода", "в миллиметрах", ""},
    {"Label19", Label,            19, 2, 3840, 1755, 495,  255, "мм",                    29, "", "", "Text4"},
    {"Label16", TransparentLabel, 16, 2, 120,  2100, 2055, 255, "Рекомендуемое сечение", 26, "", "", "Text5"},
    {"Label17", TransparentLabel, 17, 2, 360,  2250, 1455, 255, "магнитопровода",        27, "", "", "Text5"},
    {"Text5",   ResultBox,        5,  2, 2280, 2160, 1455, 285, "0",                     19, "Рекомендуемое сечение магнитопровода", "в квадратных сантиметрах", ""},
    {"Label20", Label,            20, 2, 3840, 2190, 495,  255, "см^2",                  30, "", "", "Text5"},
};
// clang-format on
static_assert(std::size(Controls) == Form1Layout::ControlCount);

} // namespace

// The span views a static table, so it stays valid for the whole run, and the indexes returned by
// FocusOrder, LabelsOf and ReadingOrder are positions in it. The namespace must be spelled out,
// because a plain Controls inside a member names this function.
std::span<const ControlLayout> Form1Layout::Controls() {
    return trafocalc::Controls;
}

// Rounds to the nearest pixel, halves away from zero. At 96 dpi a twip is 1/15 pixel, so a left of
// 2280 becomes 152; at 120 dpi it is 1/12, and a height of 255 gives 21.25, hence 21.
int Form1Layout::Pixels(int twips, double pixelsPerTwip) {
    return static_cast<int>(std::lround(twips * pixelsPerTwip));
}

// The position stays relative to the control's frame; ClientRect adds the frame's origin. All four
// values are rounded on their own, so left plus width can differ by a pixel from the rounded right
// edge.
PixelRect Form1Layout::Rect(const ControlLayout& control, double pixelsPerTwip) {
    return {Pixels(control.left, pixelsPerTwip), Pixels(control.top, pixelsPerTwip),
            Pixels(control.width, pixelsPerTwip), Pixels(control.height, pixelsPerTwip)};
}

// Rounded once from the sum, so that a control keeps its place to the pixel
// whatever its frame's origin.
PixelRect Form1Layout::ClientRect(const ControlLayout& control, double pixelsPerTwip) {
    int left = control.left, top = control.top;
    // Adds the origin of the frame the control sits in. The frames themselves carry frame 0, which
    // matches no frame number, so they keep their own coordinates.
    for (const ControlLayout& frame : trafocalc::Controls) {
        if (frame.kind == ControlKind::Frame && frame.number == control.frame) {
            left += frame.left;
            top += frame.top;
        }
    }
    // For Text1 the sum is 480 + 2040 = 2520 twips. At 0.07 pixels per twip that is 176.4, so 176,
    // whereas rounding the parts first would give 34 + 143 = 177.
    return {Pixels(left, pixelsPerTwip), Pixels(top, pixelsPerTwip),
            Pixels(control.width, pixelsPerTwip), Pixels(control.height, pixelsPerTwip)};
}

// Expects a Frame entry, because children are matched by its number. The result is in twips from
// the frame's top: 240 for Frame1, where Combo1 starts higher than Label1 at 270.
int Form1Layout::FirstRowTop(const ControlLayout& frame) {
    // Starting from the height gives a frame without controls a defined result, its bottom edge.
    int top = frame.height;
    for (const ControlLayout& control : trafocalc::Controls) {
        if (control.frame == frame.number && control.kind != ControlKind::Frame) {
            top = std::min(top, control.top);
        }
    }
    return top;
}

std::vector<std::size_t> Form1Layout::FocusOrder() {
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < std::size(trafocalc::Controls); ++i) {
        if (TakesFocus(trafocalc::Controls[i].kind)) {
            order.push_back(i);
        }
    }
    // Sorts by tab index, not by table position: Text1 has 31 and Text5 has 19, so Text1 comes
    // after Text5 wherever both take focus. The tab indexes in the table are all different, so the
    // unstable sort still gives one fixed order.
    std::sort(order.begin(), order.end(), [](std::size_t a, std::size_t b) {
        return trafocalc::Controls[a].tabIndex < trafocalc::Controls[b].tabIndex;
    });
    return order;
}

// Finds the control whose name equals labelFor, compared by characters, and gives nullptr if there
// is none. The pointer leads into the static table, so callers may keep it and compare it by
// address.
const ControlLayout* Form1Layout::LabelledControl(const ControlLayout& label) {
    for (const ControlLayout& control : trafocalc::Controls) {
        if (std::string_view(control.name) == label.labelFor) {
            return &control;
        }
    }
    return nullptr;
}

LabelRole Form1Layout::RoleOf(const ControlLayout& label) {
    const ControlLayout* control = LabelledControl(label);
    if (!control) {
        return LabelRole::None;
    }
    // Tested before the positions, since a heading also starts left of its control: Label10 at 120
    // and Text1 at 2280 would otherwise count as a caption.
    if (label.kind == ControlKind::CentredLabel) {
        return LabelRole::Heading;
    }
    // Both lefts are relative to a frame, so the comparison holds only for a label in the same
    // frame as its control. For Combo1 at 2280, Label1 at 120 is a caption and Label6 at 3840 a
    // unit; an equal left would count as a unit.
    return label.left < control->left ? LabelRole::Caption : LabelRole::Unit;
}

// `control` must be a valid index into the table, as it is not checked. Labels come back in table
// order, and there can be several: Text5 has the captions Label16 and Label17, a name split over
// two lines. Asking for LabelRole::None gives an empty result, because a label that has a control
// never has that role.
std::vector<std::size_t> Form1Layout::LabelsOf(std::size_t control, LabelRole role) {
    std::vector<std::size_t> labels;
    for (std::size_t i = 0; i < std::size(trafocalc::Controls); ++i) {
        if (LabelledControl(trafocalc::Controls[i]) == &trafocalc::Controls[control] &&
            RoleOf(trafocalc::Controls[i]) == role) {
            labels.push_back(i);
        }
    }
    return labels;
}

// Only a caption names its list: Label1 gives 1, while the unit Label6 and the captions of result
// boxes give 0. Lists are numbered from 1, so 0 is free to mean none.
int Form1Layout::ListNamedBy(const ControlLayout& control) {
    const ControlLayout* list = LabelledControl(control);
    return list && list->kind == ControlKind::List && RoleOf(control) == LabelRole::Caption
               ? list->number
               : 0;
}

std::vector<std::size_t> Form1Layout::ReadingOrder() {
    const std::span<const ControlLayout> controls = trafocalc::Controls;
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].kind == ControlKind::Frame) {
            order.push_back(i);
        }
    }
    const auto append = [&order](const std::vector<std::size_t>& labels) {
        order.insert(order.end(), labels.begin(), labels.end());
    };
    // Each focusable control brings its labels along, so Combo1 yields Label1, Combo1, Label6, and
    // Text1 yields Label10, Label11, Text1. A label has one target and one role and so appears at
    // most once; one whose target takes no focus is left out. A new role would need its own append
    // here to be included.
    for (std::size_t focusable : FocusOrder()) {
        append(LabelsOf(focusable, LabelRole::Heading));
        append(LabelsOf(focusable, LabelRole::Caption));
        order.push_back(focusable);
        append(LabelsOf(focusable, LabelRole::Unit));
    }
    return order;
}

} // namespace trafocalc
