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
    if (!RegisterClassExW(&windowClass) &&
        (error_ = GetLastError()) != ERROR_CLASS_ALREADY_EXISTS) {
        return;
    }
    error_ = ERROR_SUCCESS;

    const std::wstring caption = Win32Controls::Wide(Form1Layout::Caption);
    // All four left to Windows, which then opens the window on the monitor
    // it was started from (a size given would put it on the main one); it is
    // sized to the layout below, before it is shown.
    CreateWindowExW(WindowExStyle, ClassName, caption.c_str(), WindowStyle, CW_USEDEFAULT,
                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, this);
    if (!hwnd_) {
        error_ = GetLastError();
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
    PlaceWindow(fit, nullptr, false);
    names_ = std::make_unique<Win32ScreenReaderNames>(controls_);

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
// fixed layout without a maximise box cannot fill: it opens as normal (and
// where Windows takes the starting program's show command over the one
// given, it is restored at once, before it is first drawn). Minimised, the
// focus goes to no control, where keys would change a list unseen, and
// SetFocus would activate a window the shortcut wanted left alone.
void Win32Window::Show(int show) {
    const HWND first = controls_[Form1Layout::FocusOrder().front()];
    ShowWindow(hwnd_, show == SW_SHOWMAXIMIZED ? SW_SHOWNORMAL : show);
    if (IsZoomed(hwnd_)) {
        ShowWindow(hwnd_, SW_RESTORE);
    }
    if (IsIconic(hwnd_)) {
        lastFocus_ = first;
        return;
    }
    UpdateWindow(hwnd_);
    SetFocus(first);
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
        // Like a dialog: the focus leaves with the window and comes back with
        // it, but not to a minimised window, where keys would change a list
        // unseen (DefWindowProc then leaves the focus with no control).
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            if (focus && IsChild(hwnd_, focus)) {
                lastFocus_ = focus;
            }
        } else if (!HIWORD(wParam) && GiveFocusBack()) {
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
        if (wParam == SIZE_MINIMIZED) {
            // Keys go to no control while minimised, even where the window
            // stays active (the last window, or Wine).
            const HWND focus = GetFocus();
            if (focus && IsChild(hwnd_, focus)) {
                lastFocus_ = focus;
                SetFocus(nullptr);
            }
        } else if (wParam == SIZE_RESTORED) {
            if (placeOnRestore_) {
                // Fonts or DPI changed while minimised: the restored placement
                // was refitted then; now the frame the window really has is known.
                placeOnRestore_ = false;
                PlaceWindow(Measure(font_, dpi_), nullptr, false);
            }
            if (GetActiveWindow() == hwnd_) {
                GiveFocusBack();
            }
        }
        break;
    case WM_ENTERSIZEMOVE:
        userMoving_ = true;
        break;
    case WM_EXITSIZEMOVE:
        userMoving_ = false;
        EndMove();
        break;
    case WmGetDpiScaledSize: {
        // Windows asks before a DPI change what size the window will want, so
        // that the suggested rectangle of WM_DPICHANGED is already right.
        const UINT dpi = static_cast<UINT>(wParam);
        const HFONT font = MessageFont(dpi);
        if (!font) {
            return FALSE; // Windows then scales the size linearly
        }
        *reinterpret_cast<SIZE*>(lParam) = WindowSize(Measure(font, dpi));
        DeleteObject(font);
        dpiSizeAskedFor_ = dpi;
        return TRUE;
    }
    case WM_DPICHANGED: {
        // Only Windows 10 1703 and later ask first; before, the rectangle is
        // the old one scaled, frame included, and only its corner is kept.
        const bool asked = dpiSizeAskedFor_ == HIWORD(wParam);
        dpiSizeAskedFor_ = 0;
        ++dpiChanges_;
        dpi_ = HIWORD(wParam);
        UseSystemMetrics();
        FitWindow(reinterpret_cast<const RECT*>(lParam), asked);
        return 0;
    }
    case WM_SETTINGCHANGE:
        // The desktop's fonts changed: measure the captions again. Windows 10's
        // "Make text bigger" may say so only with "WindowMetrics".
        if (wParam == SPI_SETNONCLIENTMETRICS ||
            (lParam &&
             std::wstring_view(reinterpret_cast<const wchar_t*>(lParam)) == L"WindowMetrics")) {
            UseSystemMetrics();
            FitWindow(nullptr, false);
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
        // A theme brings its own fonts and metrics.
        UseSystemMetrics();
        FitWindow(nullptr, false);
        break;
    case WM_DESTROY:
        names_.reset(); // while the controls are still there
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
            error_ = GetLastError();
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

SIZE Win32Window::WindowSize(const Fit& fit) {
    const SIZE client = ClientSize(fit);
    const SIZE frame = FrameSize(fit.dpi);
    return {client.cx + frame.cx, client.cy + frame.cy};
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

SIZE Win32Window::ClientSize(const Fit& fit) {
    return {Form1Layout::Pixels(Form1Layout::ClientWidth, fit.pixelsPerTwip),
            Form1Layout::Pixels(Form1Layout::ClientHeight, fit.pixelsPerTwip)};
}

// At a DPI change that Windows asked about first (WM_GETDPISCALEDSIZE), as
// Windows suggests: the size it was told, under the cursor. At any other, at
// the suggested corner; otherwise where the window stands. Either way the
// client area is the layout's, whatever frame the window really has, and the
// window on its monitor's work area, unless the user is moving it there.
void Win32Window::FitWindow(const RECT* suggested, bool sizeAsked) {
    const Fit fit = Measure(font_, dpi_);
    LayOutControls(fit);
    PlaceWindow(fit, suggested, sizeAsked);
}

void Win32Window::PlaceWindow(const Fit& fit, const RECT* suggested, bool sizeAsked) {
    const SIZE client = ClientSize(fit);
    if (IsIconic(hwnd_)) {
        PlaceRestored(client, suggested, sizeAsked);
        return;
    }
    RECT outer{}, inside{};
    GetWindowRect(hwnd_, &outer);
    GetClientRect(hwnd_, &inside);
    // Each SetWindowPos below may move most of the window onto a monitor of
    // another DPI, and Windows then sends WM_DPICHANGED inside it, which lays
    // everything out anew: this re-fit then stops and leaves that as it is.
    const unsigned changes = dpiChanges_;
    if (suggested && userMoving_) {
        // Dragged across monitors: Windows' rectangle as it is, under the
        // cursor; the client area is mended once the user lets go.
        SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        // Set whether or not a change came inside: that one is mended too.
        mendAfterMove_ = true;
        if (!DpiChangedSince(changes)) {
            Repaint();
        }
        return;
    }
    if (suggested && sizeAsked) {
        outer = *suggested;
    } else {
        const POINT at =
            suggested ? POINT{suggested->left, suggested->top} : POINT{outer.left, outer.top};
        // The frame the window has now; a window not yet sized has none to
        // read, and takes Windows' frame for its DPI.
        const SIZE frame = inside.right > 0 && inside.bottom > 0
                               ? SIZE{(outer.right - outer.left) - inside.right,
                                      (outer.bottom - outer.top) - inside.bottom}
                               : FrameSize(fit.dpi);
        outer = {at.x, at.y, at.x + client.cx + frame.cx, at.y + client.cy + frame.cy};
    }
    SetWindowPos(hwnd_, nullptr, outer.left, outer.top, outer.right - outer.left,
                 outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
    if (DpiChangedSince(changes)) {
        return;
    }
    MendClientSize(client);
    if (DpiChangedSince(changes)) {
        return;
    }
    if (GetWindowRect(hwnd_, &outer) && GetClientRect(hwnd_, &inside)) {
        frame_ = {(outer.right - outer.left) - inside.right,
                  (outer.bottom - outer.top) - inside.bottom};
    }
    if (!userMoving_) {
        KeepOnWorkArea();
        if (DpiChangedSince(changes)) {
            return;
        }
    }
    Repaint();
}

// The user has let go of a window whose DPI changed while it was dragged:
// its client area becomes the layout's, and it comes onto its work area.
void Win32Window::EndMove() {
    if (!mendAfterMove_ || IsIconic(hwnd_)) {
        return;
    }
    mendAfterMove_ = false;
    const unsigned changes = dpiChanges_;
    MendClientSize(ClientSize(Measure(font_, dpi_)));
    if (!DpiChangedSince(changes)) {
        KeepOnWorkArea();
    }
}

// Windows 10 1703 draws the frame it was asked about; 8.1 and 10 before 1703
// keep the system's, or scale it only once the window is resized (and Wine
// draws it at the system's DPI): the window grows or shrinks by what its
// client area lacks or has too much.
void Win32Window::MendClientSize(SIZE client) {
    const unsigned changes = dpiChanges_;
    for (int pass = 0; pass < 2 && !DpiChangedSince(changes); ++pass) {
        RECT outer{}, inside{};
        if (!GetWindowRect(hwnd_, &outer) || !GetClientRect(hwnd_, &inside)) {
            return;
        }
        const LONG dx = client.cx - inside.right;
        const LONG dy = client.cy - inside.bottom;
        if (dx == 0 && dy == 0) {
            return;
        }
        SetWindowPos(hwnd_, nullptr, 0, 0, outer.right - outer.left + dx,
                     outer.bottom - outer.top + dy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

SIZE Win32Window::FrameSize(UINT dpi) {
    RECT frame{0, 0, 0, 0};
    Win32Dpi::AdjustWindowRect(frame, WindowStyle, WindowExStyle, dpi);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

// Minimised, the window stays parked where Windows keeps it; the new size
// goes to where it will be restored, on that work area. Restored, the window
// is placed again with the frame it then has.
void Win32Window::PlaceRestored(SIZE client, const RECT* suggested, bool sizeAsked) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(hwnd_, &placement)) {
        return;
    }
    const SIZE frame = frame_.cx > 0 ? frame_ : FrameSize(dpi_);
    const SIZE size = suggested && sizeAsked ? SIZE{suggested->right - suggested->left,
                                                    suggested->bottom - suggested->top}
                                             : SIZE{client.cx + frame.cx, client.cy + frame.cy};
    // The placement is in workspace coordinates: from the work area's corner
    // of the monitor the window is restored on (which MonitorFromWindow gives
    // for a minimised window), not the screen's.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), &monitor)) {
        return;
    }
    const POINT offset{monitor.rcWork.left - monitor.rcMonitor.left,
                       monitor.rcWork.top - monitor.rcMonitor.top};
    RECT& normal = placement.rcNormalPosition;
    RECT screen{normal.left + offset.x, normal.top + offset.y, normal.left + offset.x + size.cx,
                normal.top + offset.y + size.cy};
    screen = OnWorkArea(screen, monitor.rcWork);
    normal = {screen.left - offset.x, screen.top - offset.y, screen.right - offset.x,
              screen.bottom - offset.y};
    placement.flags = 0;
    placement.showCmd = SW_SHOWMINNOACTIVE; // stays minimised, and not activated
    SetWindowPlacement(hwnd_, &placement);
    placeOnRestore_ = true;
}

// `window` moved onto `work`, or, where it is larger, with its caption at the
// work area's top left.
RECT Win32Window::OnWorkArea(const RECT& window, const RECT& work) {
    const LONG width = window.right - window.left;
    const LONG height = window.bottom - window.top;
    const LONG x = std::max(work.left, std::min(window.left, work.right - width));
    const LONG y = std::max(work.top, std::min(window.top, work.bottom - height));
    return {x, y, x + width, y + height};
}

void Win32Window::KeepOnWorkArea() {
    RECT window{};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetWindowRect(hwnd_, &window) ||
        !GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), &monitor)) {
        return;
    }
    const RECT placed = OnWorkArea(window, monitor.rcWork);
    if (placed.left != window.left || placed.top != window.top) {
        SetWindowPos(hwnd_, nullptr, placed.left, placed.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// The focus back where it was before the window was left, if it was in it.
bool Win32Window::GiveFocusBack() {
    if (!lastFocus_ || !IsChild(hwnd_, lastFocus_) || IsIconic(hwnd_)) {
        return false;
    }
    SetFocus(lastFocus_);
    return true;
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
