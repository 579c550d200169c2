/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#include "Win32Window.h"

#include "Form1.h"
#include "NumberText.h"

#include <commctrl.h>
#include <initguid.h> // defines the accessibility GUIDs here, not in a library
#include <oleacc.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace trafocalc {
namespace {

constexpr DWORD WindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU; // fixed border
constexpr DWORD WindowExStyle = WS_EX_CONTROLPARENT;
constexpr int IconResource = 1;
// How many items a list shows when dropped down.
constexpr int VisibleItems = 12;

std::size_t Row(const ControlLayout& control) {
    return static_cast<std::size_t>(&control - Form1Layout::Controls().data());
}

// The user's decimal separator, from the user's locale settings.
std::string LocaleSeparator() {
    wchar_t buffer[8] = {};
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, buffer,
                                       static_cast<int>(std::size(buffer)));
    return UsableDecimalSeparator(
        length > 1 ? Win32Controls::Utf8(std::wstring_view(buffer, std::size_t(length - 1))) : "");
}

SIZE TextSize(HDC dc, const char* utf8) {
    const std::wstring text = Win32Controls::Wide(utf8);
    SIZE size{0, 0};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

} // namespace

Win32Window::Win32Window(HINSTANCE instance) : instance_(instance) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = ClassName;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IconResource));
    RegisterClassExW(&windowClass);

    const std::wstring caption = Win32Controls::Wide(Form1Layout::Caption);
    CreateWindowExW(WindowExStyle, ClassName, caption.c_str(), WindowStyle, CW_USEDEFAULT,
                    CW_USEDEFAULT, 0, 0, nullptr, nullptr, instance, this);
    if (!hwnd_) {
        return;
    }
    dpi_ = GetDpiForWindow(hwnd_);
    CreateControls();
    UseSystemMetrics();
    FitWindow(nullptr);
    DescribeForScreenReaders();

    form_ = std::make_unique<Form1>(form1Controls_, LocaleSeparator());
    form_->Form_Load();
}

Win32Window::~Win32Window() {
    if (hwnd_) {
        DestroyWindow(hwnd_);
    }
    if (font_) {
        DeleteObject(font_);
    }
    for (HICON icon : {bigIcon_, smallIcon_}) {
        if (icon) {
            DestroyIcon(icon);
        }
    }
}

int Win32Window::Run(int show) {
    if (!hwnd_) {
        return 1;
    }
    ShowWindow(hwnd_, show);
    UpdateWindow(hwnd_);
    SetFocus(controls_[Form1Layout::FocusOrder().front()]);
    MSG message;
    BOOL got;
    while ((got = GetMessageW(&message, nullptr, 0, 0)) > 0) {
        // Tab, Shift+Tab and the arrow keys between and in controls, as in a dialog.
        if (!IsDialogMessageW(hwnd_, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return got < 0 ? 1 : static_cast<int>(message.wParam);
}

LRESULT CALLBACK Win32Window::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* window = static_cast<Win32Window*>(
            reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        window->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
    }
    auto* window = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    }
    return window ? window->Handle(hwnd, message, wParam, lParam)
                  : DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT Win32Window::Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND: {
        const int row = LOWORD(wParam) - FirstControlId;
        if (HIWORD(wParam) == CBN_SELCHANGE && row >= 0 &&
            row < static_cast<int>(Form1Layout::ControlCount)) {
            OnSelectionChange(row);
        }
        return 0;
    }
    case WM_CTLCOLORSTATIC: {
        // Label16 and Label17 overlap and show what lies behind them.
        const int row = GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) - FirstControlId;
        if (row >= 0 && row < static_cast<int>(Form1Layout::ControlCount) &&
            Form1Layout::Controls()[static_cast<std::size_t>(row)].kind ==
                ControlKind::TransparentLabel) {
            SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
            return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        }
        break;
    }
    case WM_ACTIVATE:
        // Like a dialog: the focus leaves with the window and comes back with it.
        if (LOWORD(wParam) == WA_INACTIVE) {
            lastFocus_ = GetFocus();
        } else if (lastFocus_ && IsChild(hwnd_, lastFocus_)) {
            SetFocus(lastFocus_);
            return 0;
        }
        break;
    case WM_DPICHANGED:
        dpi_ = HIWORD(wParam);
        UseSystemMetrics();
        FitWindow(reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_SETTINGCHANGE:
        // The desktop's fonts changed: measure the captions again.
        if (wParam == SPI_SETNONCLIENTMETRICS) {
            UseSystemMetrics();
            FitWindow(nullptr);
        }
        break;
    case WM_DESTROY:
        if (annotations_) {
            for (HWND control : controls_) {
                MSAAPROPID props[] = {PROPID_ACC_NAME, PROPID_ACC_DESCRIPTION};
                annotations_->ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT),
                                             CHILDID_SELF, props, 2);
            }
            annotations_->Release();
            annotations_ = nullptr;
            CoUninitialize();
        }
        hwnd_ = nullptr;
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void Win32Window::CreateControls() {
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
        const HWND child = CreateWindowExW(
            exStyle, windowClass, text.c_str(), style, 0, 0, 0, 0, hwnd_,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(FirstControlId + static_cast<int>(row))),
            instance_, nullptr);
        controls_[row] = child;
        if (control.kind == ControlKind::List) {
            form1Controls_.SetList(control.number, child);
        } else if (control.kind == ControlKind::ResultBox) {
            form1Controls_.SetBox(control.number, child);
        }
    }
}

// Lists are named by their labels, which Windows finds by itself. A result
// box's label alone is ambiguous ("Количество витков" twice), and Text5's is
// two labels: every list and box gets the full name and its unit in words, as
// on the other editions, through Dynamic Annotation.
void Win32Window::DescribeForScreenReaders() {
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
        return;
    }
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IAccPropServices, reinterpret_cast<void**>(&annotations_)))) {
        annotations_ = nullptr;
        CoUninitialize();
        return;
    }
    for (const ControlLayout& control : Form1Layout::Controls()) {
        if (!Form1Layout::TakesFocus(control.kind)) {
            continue;
        }
        const HWND child = controls_[Row(control)];
        const std::wstring name = Win32Controls::Wide(control.accessibleName);
        annotations_->SetHwndPropStr(child, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                     PROPID_ACC_NAME, name.c_str());
        if (*control.unit) {
            const std::wstring unit = Win32Controls::Wide(control.unit);
            annotations_->SetHwndPropStr(child, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                         PROPID_ACC_DESCRIPTION, unit.c_str());
        }
    }
}

// The message font and the icons, as the system gives them at the window's DPI.
void Win32Window::UseSystemMetrics() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi_);
    const HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
    for (HWND control : controls_) {
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    if (font_) {
        DeleteObject(font_);
    }
    font_ = font;

    const auto icon = [this](int metric) {
        const int side = GetSystemMetricsForDpi(metric, dpi_);
        return static_cast<HICON>(LoadImageW(instance_, MAKEINTRESOURCEW(IconResource), IMAGE_ICON,
                                             side, side, LR_DEFAULTCOLOR));
    };
    const HICON big = icon(SM_CXICON);
    const HICON small = icon(SM_CXSMICON);
    SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    for (HICON old : {bigIcon_, smallIcon_}) {
        if (old) {
            DestroyIcon(old);
        }
    }
    bigIcon_ = big;
    smallIcon_ = small;
}

// Every rectangle of the table enlarged by one factor: the smallest, at least
// the DPI's own (15 twips a pixel at 96 dpi), at which every caption fits the
// message font, the way dialog units follow a dialog's font.
SIZE Win32Window::LayOutControls() {
    const auto controls = Form1Layout::Controls();
    const double dpiPixelsPerTwip = dpi_ / 1440.0;
    double scale = 1;
    const HDC dc = GetDC(hwnd_);
    const HGDIOBJ oldFont = SelectObject(dc, font_);
    TEXTMETRICW text{};
    GetTextMetricsW(dc, &text);
    for (const ControlLayout& control : controls) {
        if (!Form1Layout::IsLabel(control.kind) && control.kind != ControlKind::Frame) {
            continue;
        }
        SIZE need = TextSize(dc, control.caption);
        need.cy = text.tmHeight;
        if (control.kind == ControlKind::Frame) {
            need.cx += 4 * text.tmAveCharWidth; // the frame's corners beside its caption
        }
        scale = std::max({scale, need.cx / (control.width * dpiPixelsPerTwip),
                          need.cy / (control.height * dpiPixelsPerTwip)});
    }
    SelectObject(dc, oldFont);
    ReleaseDC(hwnd_, dc);

    const double pixelsPerTwip = scale * dpiPixelsPerTwip;
    const auto px = [pixelsPerTwip](int twips) {
        return static_cast<int>(std::lround(twips * pixelsPerTwip));
    };
    std::array<POINT, 3> origins{};
    for (const ControlLayout& control : controls) {
        if (control.kind == ControlKind::Frame) {
            origins[static_cast<std::size_t>(control.number)] = {control.left, control.top};
        }
    }
    for (const ControlLayout& control : controls) {
        const POINT origin = origins[static_cast<std::size_t>(control.frame)];
        const int left = px(origin.x + control.left);
        const int top = px(origin.y + control.top);
        int height = px(control.height);
        const HWND child = controls_[Row(control)];
        if (control.kind == ControlKind::List) {
            // A combo box's height is that of its closed field plus its list.
            const int edge = 2 * GetSystemMetricsForDpi(SM_CYFIXEDFRAME, dpi_);
            SendMessageW(child, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1),
                         std::max<LPARAM>(text.tmHeight, height - edge));
            SendMessageW(child, CB_SETITEMHEIGHT, 0, text.tmHeight);
            height += VisibleItems * text.tmHeight + edge;
        }
        SetWindowPos(child, nullptr, left, top, px(control.width), height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return {px(Form1Layout::ClientWidth), px(Form1Layout::ClientHeight)};
}

void Win32Window::FitWindow(const RECT* suggested) {
    const SIZE client = LayOutControls();
    RECT frame{0, 0, client.cx, client.cy};
    AdjustWindowRectExForDpi(&frame, WindowStyle, FALSE, WindowExStyle, dpi_);
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    int x = 0, y = 0;
    if (suggested) {
        x = suggested->left;
        y = suggested->top;
    } else {
        flags |= SWP_NOMOVE;
    }
    SetWindowPos(hwnd_, nullptr, x, y, frame.right - frame.left, frame.bottom - frame.top, flags);
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void Win32Window::OnSelectionChange(int controlIndex) {
    const ControlLayout& control = Form1Layout::Controls()[static_cast<std::size_t>(controlIndex)];
    if (control.kind != ControlKind::List || !form_) {
        return;
    }
    form_->ComboClick(control.number);
}

} // namespace trafocalc
