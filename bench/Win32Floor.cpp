/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#include "Win32Floor.h"

#include "Form1Layout.h"
#include "InputLists.h"
#include "Win32Controls.h"

#include <commctrl.h>

namespace trafocalc {
void Win32Floor::Register(HINSTANCE instance, WNDPROC windowProc) {
    WNDCLASSEXW floorClass{};
    floorClass.cbSize = sizeof floorClass;
    floorClass.lpfnWndProc = windowProc;
    floorClass.hInstance = instance;
    floorClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    floorClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    floorClass.lpszClassName = ClassName;
    RegisterClassExW(&floorClass);
}

HWND Win32Floor::Make(HINSTANCE instance) {
    // The message font, asked for as any dialog does.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    font_ = CreateFontIndirectW(&metrics.lfMessageFont);

    RECT frame{0, 0, client.cx, client.cy};
    AdjustWindowRectEx(&frame, WindowStyle, FALSE, WindowExStyle);
    const std::wstring caption = Win32Controls::Wide(Form1Layout::Caption);
    const HWND window = CreateWindowExW(
        WindowExStyle, ClassName, caption.c_str(), WindowStyle, CW_USEDEFAULT, CW_USEDEFAULT,
        frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    if (!window) {
        return nullptr;
    }
    // The program's icon at the system's sides.
    const std::array<int, 2> metric{SM_CXICON, SM_CXSMICON};
    const std::array<WPARAM, 2> which{ICON_BIG, ICON_SMALL};
    for (std::size_t i = 0; i < icons_.size(); ++i) {
        const int side = GetSystemMetrics(metric[i]);
        icons_[i] = static_cast<HICON>(
            LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, side, side, LR_DEFAULTCOLOR));
        SendMessageW(window, WM_SETICON, which[i], reinterpret_cast<LPARAM>(icons_[i]));
    }
    for (const ControlLayout& control : Form1Layout::Controls()) {
        const wchar_t* windowClass = WC_STATICW;
        DWORD style = WS_CHILD | WS_VISIBLE;
        if (control.kind == ControlKind::Frame) {
            windowClass = WC_BUTTONW;
            style |= BS_GROUPBOX;
        } else if (control.kind == ControlKind::List) {
            windowClass = WC_COMBOBOXW;
            style |= WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
        } else if (control.kind == ControlKind::ResultBox) {
            windowClass = WC_EDITW;
            style |= WS_TABSTOP | ES_READONLY | ES_AUTOHSCROLL;
        }
        const PixelRect r = Form1Layout::ClientRect(control, pixelsPerTwip);
        const std::wstring text = control.kind == ControlKind::ResultBox
                                      ? results[std::size_t(control.number - 1)]
                                      : Win32Controls::Wide(control.caption);
        const HWND child =
            CreateWindowExW(control.kind == ControlKind::ResultBox ? WS_EX_CLIENTEDGE : 0,
                            windowClass, text.c_str(), style, r.left, r.top, r.width,
                            control.kind == ControlKind::List ? r.height * 12 : r.height, window,
                            nullptr, instance, nullptr);
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        if (control.kind == ControlKind::List) {
            const auto& texts = items[std::size_t(control.number - 1)];
            SendMessageW(child, WM_SETREDRAW, FALSE, 0);
            for (const std::wstring& item : texts) {
                SendMessageW(child, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
            }
            SendMessageW(child, CB_SETCURSEL,
                         WPARAM(DefaultIndexes[std::size_t(control.number - 1)]), 0);
            SendMessageW(child, WM_SETREDRAW, TRUE, 0);
        }
    }
    return window;
}

void Win32Floor::Destroy(HWND window) {
    DestroyWindow(window);
    if (font_) {
        DeleteObject(font_);
        font_ = nullptr;
    }
    for (HICON& icon : icons_) {
        if (icon) {
            DestroyIcon(icon);
            icon = nullptr;
        }
    }
}

} // namespace trafocalc
