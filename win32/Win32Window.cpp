/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#include "Win32Window.h"

#include "Form1.h"
#include "NumberText.h"
#include "Win32Dpi.h"
#include "Win32ScreenReaderNames.h"

#include <commctrl.h>
#include <objbase.h>

#include <algorithm>
#include <cstddef>
#include <string>

namespace trafocalc {
namespace {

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
    // No class icon: the window is given both of its own, each decoded once
    // at its side, before it is first shown.
    // A second window in one process finds the class already there.
    if (!RegisterClassExW(&windowClass) &&
        (error_ = GetLastError()) != ERROR_CLASS_ALREADY_EXISTS) {
        return;
    }
    error_ = ERROR_SUCCESS;

    const std::wstring caption = Win32Controls::Wide(Form1Layout::Caption);
    // All four left to Windows, which then opens the window on the monitor
    // it was started from (a size given would put it on the main one); it is
    // sized to the layout below, before it is shown.
    CreateWindowExW(Win32Placement::WindowExStyle, ClassName, caption.c_str(),
                    Win32Placement::WindowStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                    CW_USEDEFAULT, nullptr, nullptr, instance, this);
    if (!hwnd_) {
        error_ = GetLastError();
        return;
    }
    dpi_ = Win32Dpi::ForWindow(hwnd_);
    // Font and scale first, so that each control is made at its place in its
    // font: nothing is laid out twice at start.
    UseSystemMetrics();
    // Sized before it has children, which then need no moving. Placed on a
    // monitor of another DPI, it has that DPI and font when Place returns:
    // the controls are made at the scale it ends at.
    const UINT measuredAt = dpi_;
    const Fit fit = Win32Placement::Measure(font_, dpi_);
    placement_.Place(fit, nullptr, false);
    if (!CreateControls(dpi_ == measuredAt ? fit : Win32Placement::Measure(font_, dpi_))) {
        DestroyWindow(hwnd_);
        return;
    }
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
    // After the message loop, as COM asks, not inside the window's own
    // destruction: it may run a modal loop and unload the thread's DLLs.
    if (com_) {
        CoUninitialize();
    }
}

std::wstring Win32Window::FailureMessage(DWORD error) {
    // Out of window handles or memory, or windows refused by a security
    // program: the code tells which.
    std::wstring text = L"Не удалось открыть окно программы";
    if (error != ERROR_SUCCESS) {
        text += L" (код ошибки Windows: " + Win32Controls::Wide(std::to_string(error)) + L")";
    }
    return text + L".\n\nЗакройте другие программы и запустите её снова. Если окно так и не "
                  L"откроется, проверьте, не запрещает ли его антивирус или другая защитная "
                  L"программа.";
}

// A shortcut set to start maximised asks for a zoomed window, which a
// fixed layout without a maximise box cannot fill: it opens as normal. Where
// Windows takes the starting program's show command over the one given, it
// zooms to its normal rectangle (WM_GETMINMAXINFO), so nothing changes on the
// screen, and is restored at once. The controls
// are named for screen readers once the window is drawn and before any has
// the focus (Narrator does not say that it runs, so no screen reader is
// waited for). Combo1 then takes the focus, unless the window was not
// activated (minimised, or SW_SHOWNA and SW_SHOWNOACTIVATE): SetFocus would
// activate it, so Combo1 gets it when the user does.
void Win32Window::Show(int show) {
    const HWND first = controls_[Form1Layout::FocusOrder().front()];
    ShowWindow(hwnd_, show == SW_SHOWMAXIMIZED ? SW_SHOWNORMAL : show);
    if (IsZoomed(hwnd_)) {
        ShowWindow(hwnd_, SW_RESTORE);
    }
    UpdateWindow(hwnd_);
    NameControls();
    lastFocus_ = first;
    if (!IsIconic(hwnd_) && GetActiveWindow() == hwnd_) {
        SetFocus(first);
    }
}

int Win32Window::Run(int show) {
    if (!Created()) {
        return 1;
    }
    Show(show);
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
        window->placement_.Attach(hwnd);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
        // Windows 10 1607 scales the title bar of a per-monitor v1 window only
        // if asked now.
        Win32Dpi::EnableNonClientScaling(hwnd);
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
    case WM_COMMAND:
        OnCommand(wParam);
        return 0;
    case WM_CTLCOLORSTATIC:
        return OnColourStatic(hwnd, wParam, lParam);
    case WM_ACTIVATE:
        if (OnActivate(wParam)) {
            return 0;
        }
        break;
    case WM_SETFOCUS:
        // Restored from minimised, or given the focus by another program.
        if (GiveFocusBack()) {
            return 0;
        }
        break;
    case WM_SIZE:
        OnSize(wParam);
        break;
    case WM_GETMINMAXINFO:
        placement_.ZoomAsNormal(*reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
    case WM_SYSCOMMAND:
        // The layout is fixed and has no maximise box: a maximise asked all
        // the same (another program, a window manager) is refused.
        if ((wParam & 0xFFF0) == SC_MAXIMIZE) {
            return 0;
        }
        break;
    case WM_ENTERSIZEMOVE:
        placement_.EnterMove();
        break;
    case WM_EXITSIZEMOVE:
        placement_.ExitMove(font_, dpi_);
        break;
    case WmGetDpiScaledSize:
        return OnGetDpiScaledSize(static_cast<UINT>(wParam), *reinterpret_cast<SIZE*>(lParam));
    case WM_DPICHANGED:
        OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_SETTINGCHANGE:
        OnSettingChange(wParam, lParam);
        break;
    case WM_SYSCOLORCHANGE:
        OnColoursChanged(message, wParam, lParam);
        return 0;
    case WM_THEMECHANGED:
        // A theme brings its own fonts and metrics.
        Refit(nullptr, false);
        break;
    case WM_DESTROY:
        OnDestroy();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void Win32Window::OnCommand(WPARAM wParam) {
    const int row = LOWORD(wParam) - FirstControlId;
    if (HIWORD(wParam) != CBN_SELCHANGE || row < 0 ||
        row >= static_cast<int>(Form1Layout::ControlCount) || !form_) {
        return;
    }
    const ControlLayout& control = Form1Layout::Controls()[static_cast<std::size_t>(row)];
    if (control.kind == ControlKind::List) {
        form_->ComboClick(control.number);
    }
}

// Label16 and Label17 overlap and show what lies behind them, in the scheme's
// text colour as every other label (set by DefWindowProc).
LRESULT Win32Window::OnColourStatic(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    const LRESULT brush = DefWindowProcW(hwnd, WM_CTLCOLORSTATIC, wParam, lParam);
    const int row = GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) - FirstControlId;
    if (row >= 0 && row < static_cast<int>(Form1Layout::ControlCount) &&
        Form1Layout::Controls()[static_cast<std::size_t>(row)].kind ==
            ControlKind::TransparentLabel) {
        SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    }
    return brush;
}

// Like a dialog: the focus leaves with the window and comes back with it, but
// not to a minimised window, where keys would change a list unseen
// (DefWindowProc then leaves the focus with no control). Whether handled.
bool Win32Window::OnActivate(WPARAM wParam) {
    if (LOWORD(wParam) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        if (focus && IsChild(hwnd_, focus)) {
            lastFocus_ = focus;
        }
        return false;
    }
    return !HIWORD(wParam) && GiveFocusBack();
}

void Win32Window::OnSize(WPARAM wParam) {
    if (wParam == SIZE_MINIMIZED) {
        // Keys go to no control while minimised, even where the window stays
        // active (the last window, or Wine).
        const HWND focus = GetFocus();
        if (focus && IsChild(hwnd_, focus)) {
            lastFocus_ = focus;
            SetFocus(nullptr);
        }
    } else if (wParam == SIZE_RESTORED) {
        // Fonts or DPI changed while minimised: now the frame the window
        // really has is known.
        placement_.Restored(font_, dpi_);
        if (GetActiveWindow() == hwnd_) {
            GiveFocusBack();
        }
    }
}

// Windows asks before a DPI change what size the window will want, so that
// the suggested rectangle of WM_DPICHANGED is already right.
LRESULT Win32Window::OnGetDpiScaledSize(UINT dpi, SIZE& size) {
    const HFONT font = MessageFont(dpi);
    if (!font) {
        return FALSE; // Windows then scales the size linearly
    }
    size = Win32Placement::WindowSize(Win32Placement::Measure(font, dpi));
    DeleteObject(font);
    placement_.SizeAsked(dpi);
    return TRUE;
}

void Win32Window::OnDpiChanged(UINT dpi, const RECT& suggested) {
    const bool asked = placement_.DpiChanged(dpi);
    dpi_ = dpi;
    Refit(&suggested, asked);
}

// The desktop's fonts changed: measure the captions again. Windows 10's "Make
// text bigger" may say so only with "WindowMetrics".
void Win32Window::OnSettingChange(WPARAM wParam, LPARAM lParam) {
    if (wParam == SPI_SETNONCLIENTMETRICS ||
        (lParam &&
         std::wstring_view(reinterpret_cast<const wchar_t*>(lParam)) == L"WindowMetrics")) {
        Refit(nullptr, false);
    } else if (wParam == SPI_SETHIGHCONTRAST) {
        placement_.Repaint();
    } else if (wParam == SPI_SETWORKAREA) {
        placement_.WorkAreaChanged();
    }
}

// Common controls keep colours of their own and learn of a new scheme only
// from their parent.
void Win32Window::OnColoursChanged(UINT message, WPARAM wParam, LPARAM lParam) {
    for (HWND control : controls_) {
        SendMessageW(control, message, wParam, lParam);
    }
    placement_.Repaint();
}

void Win32Window::OnDestroy() {
    names_.reset(); // while the controls are still there
    hwnd_ = nullptr;
    if (running_) {
        PostQuitMessage(0);
    }
}

void Win32Window::NameControls() {
    if (names_) {
        return;
    }
    // Balanced in the destructor; already initialised in another mode, COM
    // still serves the names.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    com_ = SUCCEEDED(com);
    if (com_ || com == RPC_E_CHANGED_MODE) {
        names_ = std::make_unique<Win32ScreenReaderNames>(controls_);
    }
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
            error_ = GetLastError();
            return false;
        }
        controls_[row] = child;
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        if (control.kind == ControlKind::List) {
            SizeListItems(child, control, fit, true);
            // Common controls 6 show as many items as asked; older ones as
            // the height allows.
            SendMessageW(child, CB_SETMINVISIBLE, VisibleItems, 0);
            form1Controls_.SetList(control.number, child);
        } else if (control.kind == ControlKind::ResultBox) {
            form1Controls_.SetBox(control.number, child);
        }
    }
    return true;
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

    // Each icon at the DPI its place is drawn at, so that Windows never
    // scales it again: the title bar's at the system's DPI where the title
    // bar keeps it (8.1, 10 before 1607); the big one (Alt+Tab, the taskbar)
    // at the larger of the window's and the system's.
    const UINT system = Win32Dpi::System();
    const auto icon = [this](int metric, UINT dpi, HICON& kept, WPARAM which) {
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
    };
    icon(SM_CXICON, std::max(dpi_, system), bigIcon_, ICON_BIG);
    icon(SM_CXSMICON, Win32Dpi::TitleBarScales() ? dpi_ : system, smallIcon_, ICON_SMALL);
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
// Setting a height resizes the list and its drop-down window: a list just
// made sends only what its font has not already given it (a re-fit sends
// both, which the list then measures itself by). The field is judged by the
// list's own height, as CB_GETITEMHEIGHT's field height is not what
// CB_SETITEMHEIGHT was given everywhere (Wine's is 2 more).
void Win32Window::SizeListItems(HWND combo, const ControlLayout& list, const Fit& fit,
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

void Win32Window::LayOutControls(const Fit& fit) {
    for (const ControlLayout& control : Form1Layout::Controls()) {
        const HWND child = controls_[Row(control)];
        if (!child) {
            continue; // a DPI change while the window is being made: none yet
        }
        if (control.kind == ControlKind::List) {
            SizeListItems(child, control, fit, false);
        }
        const PixelRect r = Place(control, fit);
        SetWindowPos(child, nullptr, r.left, r.top, r.width, r.height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// At a DPI change that Windows asked about first (WM_GETDPISCALEDSIZE), as
// Windows suggests: the size it was told, under the cursor. At any other, at
// the suggested corner; otherwise where the window stands. Either way the
// client area is the layout's, whatever frame the window really has, and the
// window on its monitor's work area, unless the user is moving it there.
void Win32Window::Refit(const RECT* suggested, bool sizeAsked) {
    UseSystemMetrics();
    const Fit fit = Win32Placement::Measure(font_, dpi_);
    LayOutControls(fit);
    placement_.Place(fit, suggested, sizeAsked);
}

// The focus back where it was before the window was left, if it was in it.
bool Win32Window::GiveFocusBack() {
    if (!lastFocus_ || !IsChild(hwnd_, lastFocus_) || IsIconic(hwnd_)) {
        return false;
    }
    SetFocus(lastFocus_);
    return true;
}

} // namespace trafocalc
