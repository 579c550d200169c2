/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#include "Win32SystemLook.h"

#include "Win32Dpi.h"
#include "Win32Layout.h"

#include <algorithm>

namespace trafocalc {
namespace {

constexpr int IconResource = 1;

} // namespace

Win32SystemLook::~Win32SystemLook() {
    if (font_) {
        DeleteObject(font_);
    }
    for (HICON icon : {bigIcon_, smallIcon_}) {
        if (icon) {
            DestroyIcon(icon);
        }
    }
}

HFONT Win32SystemLook::MessageFont(UINT dpi) {
    NONCLIENTMETRICSW metrics{};
    return Win32Dpi::NonClientMetrics(metrics, dpi) ? CreateFontIndirectW(&metrics.lfMessageFont)
                                                    : nullptr;
}

// Each icon at the DPI its place is drawn at, so that Windows never scales it
// again: the title bar's at the system's DPI where the title bar keeps it
// (8.1, 10 before 1607); the big one (Alt+Tab, the taskbar) at the larger of
// the window's and the system's.
void Win32SystemLook::Take(UINT dpi, const Win32Layout& layout) {
    if (const HFONT font = MessageFont(dpi)) {
        // The controls let go of the old font before it is deleted.
        layout.SetFont(font);
        if (font_) {
            DeleteObject(font_);
        }
        font_ = font;
    }
    const UINT system = Win32Dpi::System();
    TakeIcon(SM_CXICON, std::max(dpi, system), bigIcon_, ICON_BIG);
    TakeIcon(SM_CXSMICON, Win32Dpi::TitleBarScales() ? dpi : system, smallIcon_, ICON_SMALL);
}

void Win32SystemLook::TakeIcon(int metric, UINT dpi, HICON& kept, WPARAM which) {
    const int side = Win32Dpi::SystemMetric(metric, dpi);
    const auto loaded = static_cast<HICON>(LoadImageW(instance_, MAKEINTRESOURCEW(IconResource),
                                                      IMAGE_ICON, side, side, LR_DEFAULTCOLOR));
    if (loaded) {
        SendMessageW(hwnd_, WM_SETICON, which, reinterpret_cast<LPARAM>(loaded));
        if (kept) {
            DestroyIcon(kept);
        }
        kept = loaded;
    }
}

void Win32SystemLook::PassColourChange(const Win32Layout& layout, UINT message, WPARAM wParam,
                                       LPARAM lParam) const {
    for (HWND control : layout.Controls()) {
        SendMessageW(control, message, wParam, lParam);
    }
    Repaint();
}

// A hidden window has nothing on the screen to draw again: it is drawn whole
// when first shown.
void Win32SystemLook::Repaint() const {
    if (IsWindowVisible(hwnd_)) {
        RedrawWindow(hwnd_, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
}

} // namespace trafocalc
