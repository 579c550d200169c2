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

// Windows 10 1703's question before a DPI change; its headers declare it only
// for programs that need Windows 10.
constexpr UINT WmGetDpiScaledSize = 0x02E4;

// The user's decimal separator, from the user's locale settings.
std::string LocaleSeparator() {
    wchar_t buffer[8] = {};
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, buffer,
                                       static_cast<int>(std::size(buffer)));
    return UsableDecimalSeparator(
        length > 1 ? Win32Controls::Utf8(std::wstring_view(buffer, std::size_t(length - 1))) : "");
}

} // namespace

Win32Window::Win32Window(HINSTANCE instance) : instance_(instance), look_(instance) {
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
    look_.Take(dpi_, layout_);
    // Sized before it has children, which then need no moving. Placed on a
    // monitor of another DPI, it has that DPI and font when SizeTo returns:
    // the controls are made at the scale it ends at.
    const UINT measuredAt = dpi_;
    const Win32Layout::Fit fit = Win32Layout::Measure(look_.Font(), dpi_);
    placement_.SizeTo(Win32Layout::ClientSize(fit), dpi_, nullptr, false);
    error_ = layout_.Create(hwnd_, instance_, look_.Font(),
                            dpi_ == measuredAt ? fit : Win32Layout::Measure(look_.Font(), dpi_),
                            form1Controls_);
    if (error_ != ERROR_SUCCESS) {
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
    showing_ = true;
    ShowWindow(hwnd_, show == SW_SHOWMAXIMIZED ? SW_SHOWNORMAL : show);
    showing_ = false;
    if (IsZoomed(hwnd_)) {
        ShowWindow(hwnd_, SW_RESTORE);
    }
    UpdateWindow(hwnd_);
    NameControls();
    focus_.Start(layout_.First());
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
        window->focus_.Attach(hwnd);
        window->look_.Attach(hwnd);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
        // Windows 10 1607 scales the title bar of a per-monitor v1 window only
        // if asked now.
        Win32Dpi::EnableNonClientScaling(hwnd);
    }
    auto* window = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    }
    return window ? window->OnMessage(hwnd, message, wParam, lParam)
                  : DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT Win32Window::OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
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
        if (focus_.GiveBack()) {
            return 0;
        }
        break;
    case WM_SIZE:
        OnSize(wParam);
        break;
    case WM_GETMINMAXINFO:
        // Asked at every resize; only the first show can zoom the window
        // unasked, and only then is the answer worth its calls.
        if (showing_) {
            placement_.ZoomAsNormal(*reinterpret_cast<MINMAXINFO*>(lParam));
            return 0;
        }
        break;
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
        placement_.ExitMove(ClientSize());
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
        look_.PassColourChange(layout_, message, wParam, lParam);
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
    const ControlLayout* control = Win32Layout::RowOf(LOWORD(wParam));
    if (HIWORD(wParam) == CBN_SELCHANGE && control && control->kind == ControlKind::List && form_) {
        form_->ComboClick(control->number);
    }
}

// Label16 and Label17 overlap and show what lies behind them, in the scheme's
// text colour as every other label (set by DefWindowProc).
LRESULT Win32Window::OnColourStatic(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    const LRESULT brush = DefWindowProcW(hwnd, WM_CTLCOLORSTATIC, wParam, lParam);
    const ControlLayout* control = Win32Layout::RowOf(GetDlgCtrlID(reinterpret_cast<HWND>(lParam)));
    if (control && control->kind == ControlKind::TransparentLabel) {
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
        focus_.Leave(false);
        return false;
    }
    return !HIWORD(wParam) && focus_.GiveBack();
}

void Win32Window::OnSize(WPARAM wParam) {
    if (wParam == SIZE_MINIMIZED) {
        // Keys go to no control while minimised, even where the window stays
        // active (the last window, or Wine).
        focus_.Leave(true);
    } else if (wParam == SIZE_RESTORED) {
        // Fonts or DPI changed while minimised: now the frame the window
        // really has is known.
        if (placement_.RefittedWhileMinimised() && placement_.Restored(ClientSize(), dpi_)) {
            look_.Repaint();
        }
        if (GetActiveWindow() == hwnd_) {
            focus_.GiveBack();
        }
    }
}

// Windows asks before a DPI change what size the window will want, so that
// the suggested rectangle of WM_DPICHANGED is already right.
LRESULT Win32Window::OnGetDpiScaledSize(UINT dpi, SIZE& size) {
    const HFONT font = Win32SystemLook::MessageFont(dpi);
    if (!font) {
        return FALSE; // Windows then scales the size linearly
    }
    size =
        Win32Placement::WindowSize(Win32Layout::ClientSize(Win32Layout::Measure(font, dpi)), dpi);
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
        look_.Repaint();
    } else if (wParam == SPI_SETWORKAREA) {
        placement_.WorkAreaChanged();
    }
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
        names_ = std::make_unique<Win32ScreenReaderNames>(layout_.Controls());
    }
}

SIZE Win32Window::ClientSize() const {
    return Win32Layout::ClientSize(Win32Layout::Measure(look_.Font(), dpi_));
}

// At a DPI change that Windows asked about first (WM_GETDPISCALEDSIZE), as
// Windows suggests: the size it was told, under the cursor. At any other, at
// the suggested corner; otherwise where the window stands. Either way the
// client area is the layout's, whatever frame the window really has, and the
// window on its monitor's work area, unless the user is moving it there.
void Win32Window::Refit(const RECT* suggested, bool sizeAsked) {
    look_.Take(dpi_, layout_);
    const Win32Layout::Fit fit = Win32Layout::Measure(look_.Font(), dpi_);
    layout_.LayOut(fit);
    if (placement_.SizeTo(Win32Layout::ClientSize(fit), dpi_, suggested, sizeAsked)) {
        look_.Repaint();
    }
}

} // namespace trafocalc
