/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#include "Win32Window.h"

#include "Form1.h"
#include "NumberText.h"
#include "Win32Dpi.h"

#include <commctrl.h>
#include <initguid.h> // defines the accessibility GUIDs here, not in a library
#include <oleacc.h>

#include <algorithm>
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
// Windows 10 1703's question before a DPI change; its headers declare it only
// for programs that need Windows 10.
constexpr UINT WmGetDpiScaledSize = 0x02E4;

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

// The message font at `dpi`, or null.
HFONT MessageFont(UINT dpi) {
    NONCLIENTMETRICSW metrics{};
    return Win32Dpi::NonClientMetrics(metrics, dpi) ? CreateFontIndirectW(&metrics.lfMessageFont)
                                                    : nullptr;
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
    // A system colour, so that the background follows every colour scheme.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = ClassName;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IconResource));
    // A second window in one process finds the class already there.
    if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        return;
    }

    const std::wstring caption = Win32Controls::Wide(Form1Layout::Caption);
    CreateWindowExW(WindowExStyle, ClassName, caption.c_str(), WindowStyle, CW_USEDEFAULT,
                    CW_USEDEFAULT, 0, 0, nullptr, nullptr, instance, this);
    if (!hwnd_) {
        return;
    }
    dpi_ = Win32Dpi::ForWindow(hwnd_);
    // Font and scale first, so that each control is made at its place in its
    // font: nothing is laid out twice at start.
    UseSystemMetrics();
    const Fit fit = Measure(font_, dpi_);
    if (!CreateControls(fit)) {
        DestroyWindow(hwnd_);
        return;
    }
    PlaceWindow(fit, nullptr);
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
    if (!Created()) {
        return 1;
    }
    ShowWindow(hwnd_, show);
    UpdateWindow(hwnd_);
    SetFocus(controls_[Form1Layout::FocusOrder().front()]);
    running_ = true;
    MSG message;
    BOOL got;
    while ((got = GetMessageW(&message, nullptr, 0, 0)) > 0) {
        // Tab, Shift+Tab and the arrow keys between and in controls, as in a dialog.
        if (!IsDialogMessageW(hwnd_, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    running_ = false;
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
        // Label16 and Label17 overlap and show what lies behind them, in the
        // scheme's text colour as every other label (set by DefWindowProc).
        const LRESULT brush = DefWindowProcW(hwnd, message, wParam, lParam);
        const int row = GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) - FirstControlId;
        if (row >= 0 && row < static_cast<int>(Form1Layout::ControlCount) &&
            Form1Layout::Controls()[static_cast<std::size_t>(row)].kind ==
                ControlKind::TransparentLabel) {
            SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
            return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        }
        return brush;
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
    case WM_ENTERSIZEMOVE:
        userMoving_ = true;
        break;
    case WM_EXITSIZEMOVE:
        userMoving_ = false;
        break;
    case WmGetDpiScaledSize: {
        // Windows asks before a DPI change what size the window will want, so
        // that the suggested rectangle of WM_DPICHANGED is already right.
        const UINT dpi = static_cast<UINT>(wParam);
        const HFONT font = MessageFont(dpi);
        if (!font) {
            return FALSE; // Windows then scales the size linearly
        }
        *reinterpret_cast<SIZE*>(lParam) = WindowSize(Measure(font, dpi).pixelsPerTwip, dpi);
        DeleteObject(font);
        return TRUE;
    }
    case WM_DPICHANGED:
        dpi_ = HIWORD(wParam);
        UseSystemMetrics();
        FitWindow(reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_SETTINGCHANGE:
        if (wParam == SPI_SETNONCLIENTMETRICS) {
            // The desktop's fonts changed: measure the captions again.
            UseSystemMetrics();
            FitWindow(nullptr);
        } else if (wParam == SPI_SETHIGHCONTRAST) {
            Repaint();
        }
        break;
    case WM_SYSCOLORCHANGE:
        // Common controls keep colours of their own and learn of a new scheme
        // only from their parent.
        for (HWND control : controls_) {
            SendMessageW(control, message, wParam, lParam);
        }
        Repaint();
        return 0;
    case WM_THEMECHANGED:
        Repaint();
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
        if (running_) {
            PostQuitMessage(0);
        }
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

bool Win32Window::CreateControls(const Fit& fit) {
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
        const PixelRect r = Place(control, fit);
        const HWND child = CreateWindowExW(
            exStyle, windowClass, text.c_str(), style, r.left, r.top, r.width, r.height, hwnd_,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(FirstControlId + static_cast<int>(row))),
            instance_, nullptr);
        if (!child) {
            return false;
        }
        controls_[row] = child;
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        if (control.kind == ControlKind::List) {
            SizeListItems(child, control, fit);
        }
        if (control.kind == ControlKind::List) {
            form1Controls_.SetList(control.number, child);
        } else if (control.kind == ControlKind::ResultBox) {
            form1Controls_.SetBox(control.number, child);
        }
    }
    return true;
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

// The message font and the icons, as the system gives them at the window's
// DPI; what cannot be made keeps what the window has.
void Win32Window::UseSystemMetrics() {
    if (const HFONT font = MessageFont(dpi_)) {
        for (HWND control : controls_) {
            if (control) { // none yet while the window is being made
                SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
            }
        }
        if (font_) {
            DeleteObject(font_);
        }
        font_ = font;
    }

    const auto icon = [this](int metric, HICON& kept, WPARAM which) {
        const int side = Win32Dpi::SystemMetric(metric, dpi_);
        const auto loaded = static_cast<HICON>(LoadImageW(instance_, MAKEINTRESOURCEW(IconResource),
                                                          IMAGE_ICON, side, side, LR_DEFAULTCOLOR));
        if (loaded) {
            SendMessageW(hwnd_, WM_SETICON, which, reinterpret_cast<LPARAM>(loaded));
            if (kept) {
                DestroyIcon(kept);
            }
            kept = loaded;
        }
    };
    icon(SM_CXICON, bigIcon_, ICON_BIG);
    icon(SM_CXSMICON, smallIcon_, ICON_SMALL);
}

Win32Window::Fit Win32Window::Measure(HFONT font, UINT dpi) {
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

SIZE Win32Window::WindowSize(double pixelsPerTwip, UINT dpi) {
    RECT frame{0, 0, Form1Layout::Pixels(Form1Layout::ClientWidth, pixelsPerTwip),
               Form1Layout::Pixels(Form1Layout::ClientHeight, pixelsPerTwip)};
    Win32Dpi::AdjustWindowRect(frame, WindowStyle, WindowExStyle, dpi);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

// A control's rectangle in `fit`, a list's with its dropped-down part.
PixelRect Win32Window::Place(const ControlLayout& control, const Fit& fit) {
    PixelRect r = Form1Layout::ClientRect(control, fit.pixelsPerTwip);
    if (control.kind == ControlKind::List) {
        r.height +=
            VisibleItems * fit.textHeight + 2 * Win32Dpi::SystemMetric(SM_CYFIXEDFRAME, fit.dpi);
    }
    return r;
}

// A list's closed field as high as the table says, its items a line each.
void Win32Window::SizeListItems(HWND combo, const ControlLayout& list, const Fit& fit) {
    const int field = Form1Layout::ClientRect(list, fit.pixelsPerTwip).height;
    const int edge = 2 * Win32Dpi::SystemMetric(SM_CYFIXEDFRAME, fit.dpi);
    SendMessageW(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1),
                 std::max(fit.textHeight, field - edge));
    SendMessageW(combo, CB_SETITEMHEIGHT, 0, fit.textHeight);
    // Common controls 6 show as many items as asked; older ones as the
    // height allows.
    SendMessageW(combo, CB_SETMINVISIBLE, VisibleItems, 0);
}

void Win32Window::LayOutControls(const Fit& fit) {
    for (const ControlLayout& control : Form1Layout::Controls()) {
        const HWND child = controls_[Row(control)];
        if (control.kind == ControlKind::List) {
            SizeListItems(child, control, fit);
        }
        const PixelRect r = Place(control, fit);
        SetWindowPos(child, nullptr, r.left, r.top, r.width, r.height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// At a DPI change, where Windows suggests (the size it was told by
// WM_GETDPISCALEDSIZE, under the cursor); otherwise the layout's size where
// the window stands. Either way on its monitor's work area, unless the user is
// moving it there.
void Win32Window::FitWindow(const RECT* suggested) {
    const Fit fit = Measure(font_, dpi_);
    LayOutControls(fit);
    PlaceWindow(fit, suggested);
}

void Win32Window::PlaceWindow(const Fit& fit, const RECT* suggested) {
    if (suggested) {
        SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        const SIZE size = WindowSize(fit.pixelsPerTwip, fit.dpi);
        SetWindowPos(hwnd_, nullptr, 0, 0, size.cx, size.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (!userMoving_) {
        KeepOnWorkArea();
    }
    Repaint();
}

// The whole window on its monitor's work area, or, where it is larger, its
// caption at the work area's top left.
void Win32Window::KeepOnWorkArea() {
    RECT window{};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetWindowRect(hwnd_, &window) ||
        !GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), &monitor)) {
        return;
    }
    const RECT& work = monitor.rcWork;
    const LONG x =
        std::max(work.left, std::min(window.left, work.right - (window.right - window.left)));
    const LONG y =
        std::max(work.top, std::min(window.top, work.bottom - (window.bottom - window.top)));
    if (x != window.left || y != window.top) {
        SetWindowPos(hwnd_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Everything drawn again: the frame, the background and every control.
void Win32Window::Repaint() {
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void Win32Window::OnSelectionChange(int controlIndex) {
    const ControlLayout& control = Form1Layout::Controls()[static_cast<std::size_t>(controlIndex)];
    if (control.kind != ControlKind::List || !form_) {
        return;
    }
    form_->ComboClick(control.number);
}

} // namespace trafocalc
