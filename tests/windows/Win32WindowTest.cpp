/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

// The real Win32Window in this process, under Wine in a small X screen,
// sent what Windows sends and Wine never does by itself: DPI changes from
// 96 to 192 dpi and back, as Windows 10 and as Windows 7 (none of the newer
// DPI functions), desktop font changes (one with the window placed low, one
// so small that the DPI decides), deactivation, a colour scheme changed while
// it runs, and windows that cannot be made.
#include "Win32Window.h"
#include "Form1Layout.h"
#include "ScreenColours.h"
#include "Win32Controls.h"
#include "Win32Dpi.h"

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace trafocalc {
namespace {

HINSTANCE Instance() {
    return GetModuleHandleW(nullptr);
}

// Lets the window handle what was posted or painted meanwhile.
void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

RECT WorkArea(HWND hwnd) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor.rcWork;
}

// A control of the window, by its name in the layout table.
HWND Control(HWND window, std::string_view name) {
    for (const ControlLayout& control : Form1Layout::Controls()) {
        if (name == control.name) {
            const int row = int(&control - Form1Layout::Controls().data());
            return GetDlgItem(window, Win32Window::FirstControlId + row);
        }
    }
    return nullptr;
}

std::string Describe(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " +
           std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
}

// The message font's height at `dpi`, worked out here, not by Win32Dpi: as
// Windows 10 gives it, or the system's scaled as on Windows 7.
LONG ExpectedFontHeight(UINT dpi, bool newer) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (newer) {
        SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi);
        return metrics.lfMessageFont.lfHeight;
    }
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    const HDC screen = GetDC(nullptr);
    const int system = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return MulDiv(metrics.lfMessageFont.lfHeight, int(dpi), system);
}

// The window as it stands: on its work area, and every control where the
// twips rules put it, with room for its caption in the font it was given.
void ExpectLaidOut(const Win32Window& window, UINT dpi, bool newer, const std::string& step) {
    SCOPED_TRACE(step);
    const HWND hwnd = window.Handle();
    RECT client{}, outer{};
    GetClientRect(hwnd, &client);
    GetWindowRect(hwnd, &outer);
    // Frame1 spans the client area's width: its pixels give the scale.
    RECT frame1{};
    GetWindowRect(GetDlgItem(hwnd, Win32Window::FirstControlId), &frame1);
    const double pixelsPerTwip = double(frame1.right - frame1.left) / Form1Layout::ClientWidth;
    EXPECT_GE(pixelsPerTwip, dpi / 1440.0 - 1.0 / Form1Layout::ClientWidth)
        << "at least the DPI's own pixels";
    // The client area holds the layout. Wine draws the frame and caption at
    // the system's DPI whatever the window's, so a window sized for another
    // DPI's frame keeps a few pixels more inside; Windows 10 draws them at the
    // window's DPI, where the two are equal.
    const int tallest = GetSystemMetrics(SM_CYMAXTRACK); // Windows' own limit
    EXPECT_GE(client.right, Form1Layout::Pixels(Form1Layout::ClientWidth, pixelsPerTwip));
    if (outer.bottom - outer.top < tallest) {
        EXPECT_GE(client.bottom, Form1Layout::Pixels(Form1Layout::ClientHeight, pixelsPerTwip));
    }

    const RECT work = WorkArea(hwnd);
    EXPECT_GE(outer.left, work.left) << Describe(outer) << " on " << Describe(work);
    EXPECT_GE(outer.top, work.top) << Describe(outer) << " on " << Describe(work);
    EXPECT_TRUE(outer.right <= work.right || outer.left == work.left)
        << Describe(outer) << " on " << Describe(work);
    EXPECT_TRUE(outer.bottom <= work.bottom || outer.top == work.top)
        << Describe(outer) << " on " << Describe(work);

    const HDC dc = CreateCompatibleDC(nullptr);
    for (const ControlLayout& control : Form1Layout::Controls()) {
        const int row = int(&control - Form1Layout::Controls().data());
        const HWND child = GetDlgItem(hwnd, Win32Window::FirstControlId + row);
        ASSERT_NE(child, nullptr) << control.name;
        RECT r{};
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&r), 2);
        const PixelRect want = Form1Layout::ClientRect(control, pixelsPerTwip);
        EXPECT_NEAR(r.left, want.left, 1) << control.name;
        EXPECT_NEAR(r.top, want.top, 1) << control.name;
        EXPECT_NEAR(r.right - r.left, want.width, 1) << control.name;
        const auto font = reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0));
        LOGFONTW logFont{};
        ASSERT_TRUE(font && GetObjectW(font, sizeof logFont, &logFont)) << control.name;
        if (control.kind != ControlKind::List) {
            EXPECT_NEAR(r.bottom - r.top, want.height, 1) << control.name;
        } else {
            // A closed list is as tall as the table says, unless its line of
            // text and its edges need more. Wine draws the edges at the
            // system's DPI, not the window's: at a higher DPI the list is
            // that much shorter there than on Windows.
            const HGDIOBJ old = SelectObject(dc, font);
            TEXTMETRICW text{};
            GetTextMetricsW(dc, &text);
            SelectObject(dc, old);
            const int closed = int(r.bottom - r.top);
            const int edge = Win32Dpi::SystemMetric(SM_CYFIXEDFRAME, dpi);
            const int least = int(text.tmHeight) + 2 * edge;
            const int unscaled = 2 * (edge - GetSystemMetrics(SM_CYFIXEDFRAME));
            EXPECT_GE(closed, want.height - unscaled - 1) << control.name << " closed";
            EXPECT_LE(closed, std::max(want.height, least) + 1) << control.name << " closed";
        }
        EXPECT_EQ(logFont.lfHeight, ExpectedFontHeight(dpi, newer)) << control.name;
        if (Form1Layout::IsLabel(control.kind) || control.kind == ControlKind::Frame) {
            const HGDIOBJ old = SelectObject(dc, font);
            const std::wstring caption = Win32Controls::Wide(control.caption);
            SIZE need{};
            GetTextExtentPoint32W(dc, caption.c_str(), int(caption.size()), &need);
            TEXTMETRICW text{};
            GetTextMetricsW(dc, &text);
            SelectObject(dc, old);
            EXPECT_LE(need.cx, r.right - r.left + 1) << control.name << "'s caption fits";
            EXPECT_LE(text.tmHeight, r.bottom - r.top + 1) << control.name << "'s caption fits";
        }
    }
    DeleteDC(dc);
}

// As on Windows 10 (the functions Wine has) and as on Windows 7 (none).
class Win32WindowTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override { Win32Dpi::UseNewerFunctions(GetParam()); }
    void TearDown() override { Win32Dpi::UseNewerFunctions(true); }
};

// Dragged across monitors of 96, 144, 192, 120 and 96 dpi: Windows first asks
// the size the window will want, then suggests a rectangle of that size where
// the window is, here low on a small screen.
TEST_P(Win32WindowTest, FollowsEachDpiChangeOnTheWorkArea) {
    Win32Window window(Instance());
    ASSERT_TRUE(window.Created());
    const HWND hwnd = window.Handle();
    ExpectLaidOut(window, Win32Dpi::ForWindow(hwnd), GetParam(), "at start");
    const RECT work = WorkArea(hwnd);
    for (UINT dpi : {144U, 192U, 120U, 96U}) {
        SIZE size{};
        ASSERT_TRUE(SendMessageW(hwnd, 0x02E4 /* WM_GETDPISCALEDSIZE */, dpi,
                                 reinterpret_cast<LPARAM>(&size)));
        RECT suggested{work.right - size.cx / 2, work.bottom - 40, 0, 0};
        suggested.right = suggested.left + size.cx;
        suggested.bottom = suggested.top + size.cy;
        SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                     reinterpret_cast<LPARAM>(&suggested));
        RECT outer{};
        GetWindowRect(hwnd, &outer);
        // On a screen too small for it, no window is taller than Windows allows.
        EXPECT_EQ(outer.right - outer.left, size.cx) << dpi << " dpi: the size it asked for";
        EXPECT_EQ(outer.bottom - outer.top,
                  std::min(size.cy, LONG(GetSystemMetrics(SM_CYMAXTRACK))))
            << dpi << " dpi: the size it asked for";
        ExpectLaidOut(window, dpi, GetParam(), std::to_string(dpi) + " dpi");
    }
}

// Windows before 10 1703 never asks, and suggests the old size scaled: the
// window takes the rectangle as suggested, so that it stays under the cursor.
TEST_P(Win32WindowTest, TakesTheSuggestedRectangle) {
    Win32Window window(Instance());
    ASSERT_TRUE(window.Created());
    const HWND hwnd = window.Handle();
    RECT outer{};
    GetWindowRect(hwnd, &outer);
    RECT suggested{20, 30, 20 + (outer.right - outer.left) * 3 / 2 + 7,
                   30 + (outer.bottom - outer.top) * 3 / 2 - 5};
    SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    GetWindowRect(hwnd, &outer);
    EXPECT_EQ(Describe(outer), Describe(suggested));
}

// Larger desktop fonts make the window grow where it stands: placed low, it
// moves up to stay on the screen.
TEST_P(Win32WindowTest, StaysOnTheWorkAreaWhenTheFontChanges) {
    Win32Window window(Instance());
    ASSERT_TRUE(window.Created());
    const HWND hwnd = window.Handle();
    const RECT work = WorkArea(hwnd);
    SetWindowPos(hwnd, nullptr, work.right - 100, work.bottom - 60, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(hwnd, WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, 0);
    ExpectLaidOut(window, Win32Dpi::ForWindow(hwnd), GetParam(), "after a font change");
}

// A desktop font so small that every caption fits at less than the screen's
// own pixels: the DPI's floor then decides the scale, at each DPI.
TEST_P(Win32WindowTest, KeepsTheDpisOwnPixelsWithATinyFont) {
    NONCLIENTMETRICSW saved{};
    saved.cbSize = sizeof saved;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof saved, &saved, 0));
    // Put back however the test ends, for the tests after it.
    struct Restore {
        NONCLIENTMETRICSW& metrics;
        ~Restore() { SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof metrics, &metrics, 0); }
    } restore{saved}; // after the window has gone
    NONCLIENTMETRICSW tiny = saved;
    tiny.lfMessageFont.lfHeight = -3;
    ASSERT_TRUE(SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof tiny, &tiny, 0));
    Win32Window window(Instance());
    ASSERT_TRUE(window.Created());
    const HWND hwnd = window.Handle();
    for (UINT dpi : {144U, 96U, 192U}) {
        SIZE size{};
        ASSERT_TRUE(SendMessageW(hwnd, 0x02E4 /* WM_GETDPISCALEDSIZE */, dpi,
                                 reinterpret_cast<LPARAM>(&size)));
        RECT suggested{0, 0, size.cx, size.cy};
        SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                     reinterpret_cast<LPARAM>(&suggested));
        RECT frame1{};
        GetWindowRect(GetDlgItem(hwnd, Win32Window::FirstControlId), &frame1);
        EXPECT_NEAR(frame1.right - frame1.left,
                    Form1Layout::Pixels(Form1Layout::ClientWidth, dpi / 1440.0), 1)
            << dpi << " dpi";
        ExpectLaidOut(window, dpi, GetParam(), std::to_string(dpi) + " dpi, a tiny font");
    }
}

// Each desktop font change makes a new font and lets the old one go: the
// controls always hold a live font, and no font is left behind. (Wine counts
// no GDI objects, GetGuiResources gives 0, so each font's life is checked.)
TEST_P(Win32WindowTest, KeepsOneFontAcrossFontChanges) {
    Win32Window window(Instance());
    ASSERT_TRUE(window.Created());
    const HWND hwnd = window.Handle();
    const HWND combo1 = Control(hwnd, "Combo1");
    const auto font = [&] {
        return reinterpret_cast<HGDIOBJ>(SendMessageW(combo1, WM_GETFONT, 0, 0));
    };
    for (int change = 1; change <= 5; ++change) {
        const HGDIOBJ before = font();
        SendMessageW(hwnd, WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, 0);
        const HGDIOBJ after = font();
        EXPECT_EQ(GetObjectType(after), DWORD(OBJ_FONT)) << "change " << change << ": a live font";
        EXPECT_TRUE(after == before || GetObjectType(before) == 0)
            << "change " << change << ": the old font let go";
    }
    ExpectLaidOut(window, Win32Dpi::ForWindow(hwnd), GetParam(), "after five font changes");
}

INSTANTIATE_TEST_SUITE_P(Windows, Win32WindowTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& row) {
                             return std::string(row.param ? "Windows10" : "Windows7");
                         });

// Under common controls 6 a list's height no longer sets how much of it shows.
TEST(Win32Window, ListsShowTwelveItems) {
    Win32Window window(Instance());
    ASSERT_TRUE(window.Created());
    for (const ControlLayout& control : Form1Layout::Controls()) {
        if (control.kind == ControlKind::List) {
            const int row = int(&control - Form1Layout::Controls().data());
            const HWND combo = GetDlgItem(window.Handle(), Win32Window::FirstControlId + row);
            EXPECT_EQ(SendMessageW(combo, CB_GETMINVISIBLE, 0, 0), 12) << control.name;
        }
    }
}

// Like a dialog: the focus leaves with the window and comes back with it to
// where it was, not to the window or the first list.
TEST(Win32Window, GivesTheFocusBackWhenActivatedAgain) {
    Win32Window window(Instance());
    ASSERT_TRUE(window.Created());
    const HWND hwnd = window.Handle();
    ShowWindow(hwnd, SW_SHOW);
    SetActiveWindow(hwnd);
    Pump();
    const HWND box = Control(hwnd, "Text3");
    SetFocus(box);
    ASSERT_EQ(GetFocus(), box);
    const HWND other = CreateWindowExW(0, WC_STATICW, L"another window", WS_OVERLAPPEDWINDOW, 0, 0,
                                       200, 100, nullptr, nullptr, Instance(), nullptr);
    ASSERT_NE(other, nullptr);
    ShowWindow(other, SW_SHOW);
    SetActiveWindow(other);
    Pump();
    EXPECT_NE(GetFocus(), box);
    SetActiveWindow(hwnd);
    Pump();
    EXPECT_EQ(GetFocus(), box);
    DestroyWindow(other);
}

// A window that cannot be made, or one of its controls, leaves no window
// behind, no quit message, and Run ends at once with a failure.
const wchar_t* refusedClass = L"";

LRESULT CALLBACK Refuse(int code, WPARAM wParam, LPARAM lParam) {
    wchar_t name[64] = {};
    if (code == HCBT_CREATEWND && GetClassNameW(reinterpret_cast<HWND>(wParam), name, 64) &&
        lstrcmpiW(name, refusedClass) == 0) {
        return 1;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

class Win32WindowFailure : public testing::TestWithParam<const wchar_t*> {};

TEST_P(Win32WindowFailure, IsReportedNotSwallowed) {
    refusedClass = GetParam();
    const HHOOK hook = SetWindowsHookExW(WH_CBT, Refuse, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    {
        Win32Window window(Instance());
        UnhookWindowsHookEx(hook);
        ASSERT_FALSE(window.Created()); // else Run would wait for a user
        EXPECT_EQ(window.Handle(), nullptr);
        EXPECT_EQ(window.Run(SW_SHOWNORMAL), 1);
    }
    const std::wstring caption = Win32Controls::Wide(Form1Layout::Caption);
    EXPECT_EQ(FindWindowW(Win32Window::ClassName, caption.c_str()), nullptr);
    MSG message;
    EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

INSTANTIATE_TEST_SUITE_P(Win32Window, Win32WindowFailure,
                         testing::Values(Win32Window::ClassName, L"Button", L"ComboBox", L"Edit"),
                         [](const testing::TestParamInfo<const wchar_t*>& row) {
                             return row.index == 0 ? std::string("TheWindow")
                                                   : Win32Controls::Utf8(row.param);
                         });

struct Scheme {
    const char* name;
    COLORREF face, text;
};

// Every label drawn in the scheme's text colour on its face, Label16 and
// Label17 included, after the scheme changes while the window is open.
class Win32WindowColours : public testing::TestWithParam<Scheme> {};

TEST_P(Win32WindowColours, EveryLabelInTheSchemesTextColour) {
    const Scheme scheme = GetParam();
    const std::array<int, 5> elements{COLOR_BTNFACE, COLOR_BTNTEXT, COLOR_WINDOWTEXT, COLOR_WINDOW,
                                      COLOR_GRAYTEXT};
    std::array<COLORREF, 5> saved{};
    for (std::size_t i = 0; i < elements.size(); ++i) {
        saved[i] = GetSysColor(elements[i]);
    }
    Win32Window window(Instance());
    ASSERT_TRUE(window.Created());
    const HWND hwnd = window.Handle();
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    UpdateWindow(hwnd);
    Pump();

    const std::array<COLORREF, 5> colours{scheme.face, scheme.text, scheme.text, scheme.face,
                                          scheme.text};
    SetSysColors(int(elements.size()), elements.data(), colours.data());
    Pump();
    UpdateWindow(hwnd);
    GdiFlush();
    Sleep(200);
    Pump();
    for (const ControlLayout& control : Form1Layout::Controls()) {
        if (!Form1Layout::IsLabel(control.kind)) {
            continue;
        }
        const int row = int(&control - Form1Layout::Controls().data());
        const auto seen = testing_support::ScreenColours::Of(
            GetDlgItem(hwnd, Win32Window::FirstControlId + row), scheme.text, scheme.face);
        EXPECT_GT(seen.text, seen.all / 50) << control.name << ": text in the scheme's colour";
        EXPECT_GT(seen.face, seen.all / 3) << control.name << ": on the scheme's face";
    }
    SetSysColors(int(elements.size()), elements.data(), saved.data());
}

INSTANTIATE_TEST_SUITE_P(
    Win32Window, Win32WindowColours,
    testing::Values(Scheme{"HighContrastBlack", RGB(0, 0, 0), RGB(255, 255, 255)},
                    Scheme{"HighContrastWhite", RGB(255, 255, 255), RGB(0, 0, 0)}),
    [](const testing::TestParamInfo<Scheme>& row) { return std::string(row.param.name); });

} // namespace
} // namespace trafocalc

int wmain(int argc, wchar_t* argv[]) {
    // As the program starts: aware of each monitor's DPI (the manifest), with
    // the common controls' own version.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
