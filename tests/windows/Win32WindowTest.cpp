/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

// The real Win32Window in this process, under Wine in a small X screen,
// sent what Windows sends and Wine never does by itself: DPI changes from
// 96 to 192 dpi and back, with Windows 10 1703's question first and without
// it, as Windows 10, 8.1 and 7 (Win32Dpi's seam), desktop font and text size
// changes (one with the window placed low, one so small that the DPI
// decides), changes while minimised and the restore after them (near the
// work area's bottom, with a larger title bar, and on a second monitor acted
// out by stand-ins for the monitor functions), deactivation by a window of
// this thread and of another, a colour scheme changed while it runs, and
// windows that cannot be made, with the code Windows gave.
#include "Win32Window.h"
#include "Form1Layout.h"
#include "RecordedAnnotations.h"
#include "ScreenColours.h"
#include "Win32Controls.h"
#include "Win32DllSearch.h"
#include "Win32Dpi.h"
#include "WindowTestSupport.h"

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <oleacc.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace trafocalc {
namespace {

using namespace testing_support;

// The desktop's message font at another height while it lives, put back
// however the test ends. Set without telling any window: each test sends the
// message it acts out.
class MessageFontHeight {
public:
    explicit MessageFontHeight(LONG height) {
        saved_.cbSize = sizeof saved_;
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof saved_, &saved_, 0);
        NONCLIENTMETRICSW changed = saved_;
        changed.lfMessageFont.lfHeight = height;
        set_ = SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof changed, &changed, 0);
    }
    ~MessageFontHeight() {
        SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof saved_, &saved_, 0);
    }
    MessageFontHeight(const MessageFontHeight&) = delete;
    MessageFontHeight& operator=(const MessageFontHeight&) = delete;
    bool Set() const { return set_; }

private:
    NONCLIENTMETRICSW saved_{};
    bool set_ = false;
};

// As on Windows 10 (the functions Wine has) and as on Windows 7 (none).
class Win32WindowTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        Win32Dpi::Use(GetParam() ? Win32Dpi::Functions::AsFound : Win32Dpi::Functions::Windows7);
    }
    void TearDown() override { Win32Dpi::Use(Win32Dpi::Functions::AsFound); }
};

std::string FunctionsName(Win32Dpi::Functions functions) {
    switch (functions) {
    case Win32Dpi::Functions::AsFound:
        return "Windows10";
    case Win32Dpi::Functions::Windows81:
        return "Windows81";
    case Win32Dpi::Functions::Windows7:
        break;
    }
    return "Windows7";
}

// Dragged across monitors of 96, 144, 192, 120 and 96 dpi, once with Windows
// 10 1703's question first (WM_GETDPISCALEDSIZE, answered by the layout) and
// once without, as 8.1 and 10 before 1703 do: then the suggested rectangle is
// the old outer one scaled in a straight line, frame included, and only its
// corner is kept. Each as Windows 10, 8.1 and 7 would give the window's DPI,
// fonts and frame; the corner alternately high on the screen and low, where
// the window must move up to stay on it.
// How many times the window under test was resized, and the first place
// and size it was given, seen by a hook.
HWND resizedWindow = nullptr;
int resizes = 0;
RECT firstPlace{};
bool placed = false;

LRESULT CALLBACK CountResizes(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->hwnd == resizedWindow) {
        if (sent->message == WM_SIZE) {
            ++resizes;
        }
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(sent->lParam);
        if (sent->message == WM_WINDOWPOSCHANGING && !placed &&
            !(pos->flags & (SWP_NOMOVE | SWP_NOSIZE))) {
            firstPlace = {pos->x, pos->y, pos->x + pos->cx, pos->y + pos->cy};
            placed = true;
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

class Win32WindowDpiSteps : public testing::TestWithParam<std::tuple<Win32Dpi::Functions, bool>> {
protected:
    void SetUp() override { Win32Dpi::Use(std::get<0>(GetParam())); }
    void TearDown() override { Win32Dpi::Use(Win32Dpi::Functions::AsFound); }
};

TEST_P(Win32WindowDpiSteps, ClientAreaIsTheLayoutAfterEachStep) {
    const auto [functions, asked] = GetParam();
    const bool newer = functions == Win32Dpi::Functions::AsFound;
    Win32Window window(Instance());
    ASSERT_TRUE(window.Created());
    const HWND hwnd = window.Handle();
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    UINT from = Win32Dpi::ForWindow(hwnd);
    ExpectLaidOut(window, from, newer, "at start");
    const RECT work = WorkArea(hwnd);
    bool low = false;
    for (UINT dpi : {144U, 192U, 120U, 96U}) {
        RECT outer{};
        GetWindowRect(hwnd, &outer);
        SIZE size{MulDiv(outer.right - outer.left, int(dpi), int(from)),
                  MulDiv(outer.bottom - outer.top, int(dpi), int(from))};
        if (asked) {
            ASSERT_TRUE(SendMessageW(hwnd, 0x02E4 /* WM_GETDPISCALEDSIZE */, dpi,
                                     reinterpret_cast<LPARAM>(&size)));
        }
        const POINT corner = low ? POINT{work.right - size.cx / 2, work.bottom - 40}
                                 : POINT{work.left + 10, work.top + 5};
        RECT suggested{corner.x, corner.y, corner.x + size.cx, corner.y + size.cy};
        resizedWindow = hwnd;
        resizes = 0;
        placed = false;
        const HHOOK hook =
            SetWindowsHookExW(WH_CALLWNDPROC, CountResizes, nullptr, GetCurrentThreadId());
        SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                     reinterpret_cast<LPARAM>(&suggested));
        UnhookWindowsHookEx(hook);
        const std::string step = std::to_string(from) + " to " + std::to_string(dpi) + " dpi";
        if (!asked) {
            // Sized once, by the frame it has: never first to the scaled
            // rectangle, which may reach onto another monitor.
            EXPECT_EQ(resizes, 1) << step;
            SaveScreenshot(hwnd, FunctionsName(functions) + "-not-asked-" + std::to_string(from) +
                                     "-to-" + std::to_string(dpi));
        }
        ExpectLaidOut(window, dpi, newer, step);
        if (asked) {
            // Windows' rectangle taken as it is, corner and size: the size it
            // was told. (Wine draws the frame at the system's DPI, so the
            // client area may be mended afterwards; Windows 1703 needs not.)
            EXPECT_TRUE(placed) << step;
            EXPECT_EQ(Describe(firstPlace), Describe(suggested))
                << step << ": the suggested rectangle";
            // The answer was the client area plus the frame Windows 1703 draws
            // at that DPI, worked out here from the window's own styles.
            RECT frame{0, 0, 0, 0}, client{};
            const auto style = DWORD(GetWindowLongPtrW(hwnd, GWL_STYLE));
            const auto exStyle = DWORD(GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
            if (newer) {
                AdjustWindowRectExForDpi(&frame, style, FALSE, exStyle, dpi);
            } else {
                AdjustWindowRectEx(&frame, style, FALSE, exStyle);
            }
            GetClientRect(hwnd, &client);
            EXPECT_NEAR(size.cx, client.right + frame.right - frame.left, 1) << step;
            if (size.cy < GetSystemMetrics(SM_CYMAXTRACK)) {
                EXPECT_NEAR(size.cy, client.bottom + frame.bottom - frame.top, 1) << step;
            }
        }
        GetWindowRect(hwnd, &outer);
        if (!low && outer.bottom <= work.bottom) {
            EXPECT_EQ(outer.left, corner.x) << step << ": at the suggested corner";
            EXPECT_EQ(outer.top, corner.y) << step << ": at the suggested corner";
        }
        from = dpi;
        low = !low;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, Win32WindowDpiSteps,
    testing::Combine(testing::Values(Win32Dpi::Functions::AsFound, Win32Dpi::Functions::Windows81,
                                     Win32Dpi::Functions::Windows7),
                     testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<Win32Dpi::Functions, bool>>& row) {
        return FunctionsName(std::get<0>(row.param)) +
               (std::get<1>(row.param) ? "_Asked" : "_NotAsked");
    });

// Windows 10 1607 scales a window's title bar and borders only if it asks
// while the window is made; where the function is missing nothing is called.
std::vector<HWND> nonClientScaled;

BOOL WINAPI RecordNonClientScaling(HWND hwnd) {
    nonClientScaled.push_back(hwnd);
    return TRUE;
}

class Win32WindowFunctions : public testing::TestWithParam<Win32Dpi::Functions> {
protected:
    void SetUp() override { Win32Dpi::Use(GetParam()); }
    void TearDown() override {
        Win32Dpi::Use(Win32Dpi::Functions::AsFound);
        Win32Dpi::ReplaceNonClientScaling(nullptr);
    }
};

TEST_P(Win32WindowFunctions, AsksForItsTitleBarToScaleWhereWindowsCan) {
    ASSERT_NE(GetProcAddress(GetModuleHandleW(L"user32.dll"), "EnableNonClientDpiScaling"), nullptr)
        << "this Wine has no EnableNonClientDpiScaling to act out 1607 with";
    nonClientScaled.clear();
    Win32Dpi::ReplaceNonClientScaling(RecordNonClientScaling);
    Win32Window window(Instance());
    ASSERT_TRUE(window.Created());
    if (GetParam() == Win32Dpi::Functions::AsFound) {
        EXPECT_EQ(nonClientScaled, std::vector<HWND>{window.Handle()});
    } else {
        EXPECT_TRUE(nonClientScaled.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, Win32WindowFunctions,
                         testing::Values(Win32Dpi::Functions::AsFound,
                                         Win32Dpi::Functions::Windows81,
                                         Win32Dpi::Functions::Windows7),
                         [](const testing::TestParamInfo<Win32Dpi::Functions>& row) {
                             return FunctionsName(row.param);
                         });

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
    const MessageFontHeight tiny(-3); // put back after the window has gone
    ASSERT_TRUE(tiny.Set());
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

// A re-fit whose own first SetWindowPos moves most of the window onto a
// monitor of 144 dpi: Windows asks WM_GETDPISCALEDSIZE and sends
// WM_DPICHANGED inside that SetWindowPos, as the hook here does. The re-fit
// then leaves the new DPI's layout as it is: laid out for 144 dpi, at the
// rectangle the inner change left, with no DPI change after it. Also the
// window's first placement as it is made, before it has any control (where
// Windows put it with CW_USEDEFAULT on a desktop of mixed scales).
HWND nestedWindow = nullptr;
bool nestedArmed = false;
int dpiChanges = 0;
RECT afterNested{};

LRESULT CALLBACK ChangeDpiInside(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && !nestedWindow && nestedArmed && sent->message == WM_WINDOWPOSCHANGED &&
        !GetWindow(sent->hwnd, GW_CHILD) && SendMessageW(sent->hwnd, WM_GETICON, ICON_BIG, 0)) {
        wchar_t name[64] = {};
        GetClassNameW(sent->hwnd, name, 64);
        if (lstrcmpW(name, Win32Window::ClassName) == 0) {
            // The program's, placed once it has its icons and before its
            // controls are made: its first placement, not CreateWindowEx's.
            nestedWindow = sent->hwnd;
        }
    }
    if (code == HC_ACTION && sent->hwnd == nestedWindow) {
        if (sent->message == WM_DPICHANGED) {
            ++dpiChanges;
        }
        if (sent->message == WM_WINDOWPOSCHANGED && nestedArmed) {
            nestedArmed = false;
            RECT outer{};
            GetWindowRect(nestedWindow, &outer);
            SIZE size{MulDiv(outer.right - outer.left, 144, 96),
                      MulDiv(outer.bottom - outer.top, 144, 96)};
            SendMessageW(nestedWindow, 0x02E4 /* WM_GETDPISCALEDSIZE */, 144,
                         reinterpret_cast<LPARAM>(&size));
            RECT suggested{outer.left, outer.top, outer.left + size.cx, outer.top + size.cy};
            SendMessageW(nestedWindow, WM_DPICHANGED, MAKEWPARAM(144, 144),
                         reinterpret_cast<LPARAM>(&suggested));
            GetWindowRect(nestedWindow, &afterNested);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// A message that makes the window fit itself again; none for its making.
struct Refit {
    const char* name;
    UINT message;
    WPARAM wParam;
    const wchar_t* area;
};

class Win32WindowNestedDpi : public testing::TestWithParam<Refit> {};

TEST_P(Win32WindowNestedDpi, KeepsTheDpiChangeInsideItsOwnSetWindowPos) {
    const Refit& refit = GetParam();
    const bool atCreation = refit.message == 0;
    nestedWindow = nullptr;
    nestedArmed = atCreation;
    dpiChanges = 0;
    HHOOK hook = atCreation ? SetWindowsHookExW(WH_CALLWNDPROCRET, ChangeDpiInside, nullptr,
                                                GetCurrentThreadId())
                            : nullptr;
    Win32Window window(Instance());
    if (hook) {
        UnhookWindowsHookEx(hook);
    }
    ASSERT_TRUE(window.Created());
    const HWND hwnd = window.Handle();
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    if (atCreation) {
        Pump();
        EXPECT_EQ(nestedWindow, hwnd) << "the first placement moved the window";
        EXPECT_EQ(dpiChanges, 1);
        ExpectLaidOut(window, 144, true, refit.name);
        RECT now{};
        GetWindowRect(hwnd, &now);
        EXPECT_EQ(Describe(now), Describe(afterNested)) << "as the inner change left it";
        SaveScreenshot(hwnd, std::string("nested-dpi-") + refit.name);
        return;
    }
    // A font a little larger, so that the font and text size messages are
    // changes; small enough that the window still fits the screen at 144 dpi.
    const MessageFontHeight larger(-12);
    ASSERT_TRUE(larger.Set());
    RECT outer{};
    GetWindowRect(hwnd, &outer);
    RECT scaled{outer.left, outer.top, outer.left + MulDiv(outer.right - outer.left, 120, 96),
                outer.top + MulDiv(outer.bottom - outer.top, 120, 96)};
    const LPARAM lParam = refit.message == WM_DPICHANGED ? reinterpret_cast<LPARAM>(&scaled)
                                                         : reinterpret_cast<LPARAM>(refit.area);
    nestedWindow = hwnd;
    nestedArmed = true;
    dpiChanges = 0;
    hook = SetWindowsHookExW(WH_CALLWNDPROCRET, ChangeDpiInside, nullptr, GetCurrentThreadId());
    SendMessageW(hwnd, refit.message, refit.wParam, lParam);
    UnhookWindowsHookEx(hook);
    Pump();
    EXPECT_FALSE(nestedArmed) << "the re-fit moved the window";
    EXPECT_EQ(dpiChanges, refit.message == WM_DPICHANGED ? 2 : 1);
    ExpectLaidOut(window, 144, true, refit.name);
    RECT now{};
    GetWindowRect(hwnd, &now);
    EXPECT_EQ(Describe(now), Describe(afterNested)) << "as the inner change left it";
    SaveScreenshot(hwnd, std::string("nested-dpi-") + refit.name);
}

INSTANTIATE_TEST_SUITE_P(
    Win32Window, Win32WindowNestedDpi,
    testing::Values(Refit{"FontChange", WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, nullptr},
                    Refit{"TextSize", WM_SETTINGCHANGE, 0, L"WindowMetrics"},
                    Refit{"ThemeChange", WM_THEMECHANGED, 0, nullptr},
                    Refit{"DpiChangeNotAsked", WM_DPICHANGED, MAKEWPARAM(120, 120), nullptr},
                    Refit{"AtCreation", 0, 0, nullptr}),
    [](const testing::TestParamInfo<Refit>& row) { return std::string(row.param.name); });

// Dragged by the user, in the order Windows sends it: WM_ENTERSIZEMOVE, a
// move, then the monitor's DPI change inside the drag. While the user holds
// it, the window is in Windows' rectangle as it comes, even where it reaches
// past the work area (the cursor leads); let go, its client area is the
// layout and it is on its work area. Once the change moves most of the
// window on, inside its own SetWindowPos, to a monitor of 144 dpi.
struct Drag {
    const char* name;
    bool nested; // a second change, to 144 dpi, inside the first's SetWindowPos
};

class Win32WindowDrag : public testing::TestWithParam<Drag> {};

TEST_P(Win32WindowDrag, HeldInWindowsRectangleMendedWhenLetGo) {
    const Drag& drag = GetParam();
    Win32Window window(Instance());
    ASSERT_TRUE(window.Created());
    const HWND hwnd = window.Handle();
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    Pump();
    const RECT work = WorkArea(hwnd);
    RECT outer{};
    GetWindowRect(hwnd, &outer);
    SendMessageW(hwnd, WM_ENTERSIZEMOVE, 0, 0);
    // The user's move, as the move loop makes it: down and to the right,
    // half past the work area's corner.
    const POINT to{work.right - (outer.right - outer.left) / 2,
                   work.bottom - (outer.bottom - outer.top) / 2};
    SetWindowPos(hwnd, nullptr, to.x, to.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetWindowRect(hwnd, &outer);
    RECT scaled{outer.left, outer.top, outer.left + MulDiv(outer.right - outer.left, 120, 96),
                outer.top + MulDiv(outer.bottom - outer.top, 120, 96)};
    nestedWindow = hwnd;
    nestedArmed = drag.nested;
    dpiChanges = 0;
    const HHOOK hook =
        SetWindowsHookExW(WH_CALLWNDPROCRET, ChangeDpiInside, nullptr, GetCurrentThreadId());
    SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(120, 120), reinterpret_cast<LPARAM>(&scaled));
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(dpiChanges, drag.nested ? 2 : 1);
    RECT held{};
    GetWindowRect(hwnd, &held);
    EXPECT_EQ(Describe(held), Describe(drag.nested ? afterNested : scaled))
        << "while held: Windows' rectangle as it is";
    SendMessageW(hwnd, WM_EXITSIZEMOVE, 0, 0);
    Pump();
    ExpectLaidOut(window, drag.nested ? 144 : 120, true, "let go");
}

INSTANTIATE_TEST_SUITE_P(Win32Window, Win32WindowDrag,
                         testing::Values(Drag{"PastTheWorkArea", false},
                                         Drag{"OnAcrossTwoMonitors", true}),
                         [](const testing::TestParamInfo<Drag>& row) {
                             return std::string(row.param.name);
                         });

// Made with all four of position and size left to Windows, which alone
// opens the window on the monitor it was started from. Wine resolves
// CW_USEDEFAULT before a CBT hook sees it: the arguments are seen instead by
// swapping this program's own import of CreateWindowExW for a recorder.
std::array<int, 4> createdWith{};
decltype(&CreateWindowExW) realCreateWindowExW = nullptr;

HWND WINAPI RecordCreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR caption, DWORD style,
                                  int x, int y, int width, int height, HWND parent, HMENU menu,
                                  HINSTANCE instance, LPVOID param) {
    if (!IS_INTRESOURCE(className) && lstrcmpW(className, Win32Window::ClassName) == 0) {
        createdWith = {x, y, width, height};
    }
    return realCreateWindowExW(exStyle, className, caption, style, x, y, width, height, parent,
                               menu, instance, param);
}

TEST(Win32Window, LeavesItsFirstPlaceAndSizeToWindows) {
    createdWith = {};
    realCreateWindowExW = reinterpret_cast<decltype(&CreateWindowExW)>(SwapImport(
        "user32.dll", "CreateWindowExW", reinterpret_cast<void*>(RecordCreateWindowExW)));
    ASSERT_NE(realCreateWindowExW, nullptr);
    {
        Win32Window window(Instance());
        EXPECT_TRUE(window.Created());
    }
    SwapImport("user32.dll", "CreateWindowExW", reinterpret_cast<void*>(realCreateWindowExW));
    const std::array<int, 4> all{CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT};
    EXPECT_EQ(createdWith, all);
}

// Every list and box named, and described by its unit, for MSAA and for UI
// Automation (which Narrator reads), and all of it cleared with the window:
// once the window has been drawn, before any control has the focus, whether
// or not a screen reader says it runs (Narrator never does). COM, which the
// names need, is let go after the window is gone, never inside its
// destruction.
struct NamesCase {
    const char* name;
    bool screenReaderSaid;
};

int uninitialised = 0;
bool uninitialisedWithWindow = false;
HWND watchedWindow = nullptr;
decltype(&CoUninitialize) realCoUninitialize = nullptr;

void WINAPI RecordCoUninitialize() {
    ++uninitialised;
    uninitialisedWithWindow = uninitialisedWithWindow || IsWindow(watchedWindow);
    realCoUninitialize();
}

class Win32WindowNames : public testing::TestWithParam<NamesCase> {};

TEST_P(Win32WindowNames, ForMsaaAndUiAutomation) {
    const bool screenReader = GetParam().screenReaderSaid;
    BOOL wasRunning = FALSE;
    SystemParametersInfoW(SPI_GETSCREENREADER, 0, &wasRunning, 0);
    ASSERT_TRUE(SystemParametersInfoW(SPI_SETSCREENREADER, screenReader, nullptr, 0));
    // UI Automation's Name and HelpText properties, as its headers give them.
    const std::wstring uiaName = RecordedAnnotations::Name(
        {0xc3a6921b, 0x4a99, 0x44f1, {0xbc, 0xa6, 0x61, 0x18, 0x70, 0x52, 0xc4, 0x31}});
    const std::wstring uiaHelpText = RecordedAnnotations::Name(
        {0x08555685, 0x0977, 0x45c7, {0xa7, 0xa6, 0xab, 0xaf, 0x56, 0x84, 0x12, 0x1a}});
    const std::wstring msaaName = RecordedAnnotations::Name(PROPID_ACC_NAME);
    const std::wstring msaaDescription = RecordedAnnotations::Name(PROPID_ACC_DESCRIPTION);
    RecordedAnnotations& annotations = RecordedAnnotations::Shared();
    annotations = {};
    void* const real = SwapImport("ole32.dll", "CoCreateInstance",
                                  reinterpret_cast<void*>(RecordedAnnotations::Give));
    ASSERT_NE(real, nullptr);
    uninitialised = 0;
    uninitialisedWithWindow = false;
    realCoUninitialize = reinterpret_cast<decltype(&CoUninitialize)>(
        SwapImport("ole32.dll", "CoUninitialize", reinterpret_cast<void*>(RecordCoUninitialize)));
    ASSERT_NE(realCoUninitialize, nullptr);
    std::vector<std::pair<HWND, const ControlLayout*>> named;
    {
        Win32Window window(Instance());
        watchedWindow = window.Handle();
        ASSERT_TRUE(window.Created());
        EXPECT_TRUE(annotations.set.empty()) << "named before the window was drawn";
        window.Show(SW_SHOWNORMAL);
        Pump();
        SystemParametersInfoW(SPI_SETSCREENREADER, UINT(wasRunning), nullptr, 0);
        EXPECT_TRUE(annotations.shownAtFirst) << "named before the window was shown";
        EXPECT_FALSE(annotations.focusAtFirst && IsChild(window.Handle(), annotations.focusAtFirst))
            << "a control had the focus before it had its name";
        EXPECT_EQ(GetFocus(), Control(window.Handle(), "Combo1"));
        SwapImport("ole32.dll", "CoCreateInstance", real);
        for (const ControlLayout& control : Form1Layout::Controls()) {
            if (Form1Layout::TakesFocus(control.kind)) {
                named.emplace_back(Control(window.Handle(), control.name), &control);
            }
        }
        for (const auto& [hwnd, control] : named) {
            SCOPED_TRACE(control->name);
            const std::wstring name = Win32Controls::Wide(control->accessibleName);
            EXPECT_EQ(annotations.Set(hwnd, msaaName), name);
            EXPECT_EQ(annotations.Set(hwnd, uiaName), name);
            const std::wstring unit = Win32Controls::Wide(control->unit);
            EXPECT_EQ(annotations.Set(hwnd, msaaDescription), unit);
            EXPECT_EQ(annotations.Set(hwnd, uiaHelpText), unit);
        }
    }
    for (const auto& [hwnd, control] : named) {
        for (const std::wstring& property : {msaaName, uiaName, msaaDescription, uiaHelpText}) {
            EXPECT_EQ(annotations.cleared.count(std::make_pair(hwnd, property)), 1u)
                << control->name;
        }
    }
    EXPECT_EQ(named.size(), 10u);
    SwapImport("ole32.dll", "CoUninitialize", reinterpret_cast<void*>(realCoUninitialize));
    EXPECT_EQ(uninitialised, 1);
    EXPECT_FALSE(uninitialisedWithWindow) << "COM let go inside the window's destruction";
}

INSTANTIATE_TEST_SUITE_P(StartingWith, Win32WindowNames,
                         testing::Values(NamesCase{"AScreenReaderSayingItRuns", true},
                                         NamesCase{"NoScreenReaderSaid", false}),
                         [](const testing::TestParamInfo<NamesCase>& row) {
                             return std::string(row.param.name);
                         });

// A shortcut's "Run" setting, or the starting program's show command: never
// zoomed, nor seen zoomed where Windows gives the first ShowWindow the
// shortcut's "Maximised" through STARTUPINFO; not activated where asked so (SW_SHOWNA and
// SW_SHOWNOACTIVATE too: SetFocus would activate it) and with no control's focus, and minimised
// with none either; Combo1's once the user activates or restores it.
struct ShowCase {
    const char* name;
    int show;
    bool minimised;
    bool activated;
    bool startupInfo = false; // given through STARTUPINFO too, as a shortcut gives it
};

// Whether the window under test was ever on the screen zoomed, anywhere but
// at its normal rectangle.
HWND zoomWatched = nullptr;
bool seenZoomed = false;

LRESULT CALLBACK WatchZoom(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->hwnd == zoomWatched && sent->message == WM_WINDOWPOSCHANGED) {
        seenZoomed = seenZoomed || !SeenZoomed(zoomWatched).empty();
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

class Win32WindowShow : public testing::TestWithParam<ShowCase> {};

TEST_P(Win32WindowShow, AsTheShortcutSaysButNeverZoomed) {
    const ShowCase& shown = GetParam();
    const HWND other = CreateWindowExW(0, WC_STATICW, L"another window", WS_OVERLAPPEDWINDOW, 0, 0,
                                       200, 100, nullptr, nullptr, Instance(), nullptr);
    ASSERT_NE(other, nullptr);
    ShowWindow(other, SW_SHOW);
    SetForegroundWindow(other);
    Pump();
    {
        Win32Window window(Instance());
        ASSERT_TRUE(window.Created());
        const HWND hwnd = window.Handle();
        const HWND combo1 = Control(hwnd, "Combo1");
        zoomWatched = hwnd;
        seenZoomed = false;
        const HHOOK hook =
            SetWindowsHookExW(WH_CALLWNDPROCRET, WatchZoom, nullptr, GetCurrentThreadId());
        StartWith(shown.startupInfo ? shown.show : -1);
        window.Show(shown.show);
        StartWith(-1);
        // Long enough for Wine to hear back from X about what it was shown as.
        PumpFor(300);
        UnhookWindowsHookEx(hook);
        EXPECT_FALSE(seenZoomed) << "seen zoomed";
        EXPECT_FALSE(IsZoomed(hwnd));
        EXPECT_EQ(IsIconic(hwnd) != FALSE, shown.minimised);
        EXPECT_EQ(GetActiveWindow() == hwnd, shown.activated);
        if (shown.minimised || !shown.activated) {
            const HWND focus = GetFocus();
            EXPECT_FALSE(focus && IsChild(hwnd, focus))
                << "a control has the focus while minimised or not activated";
            if (shown.minimised) {
                ShowWindow(hwnd, SW_RESTORE);
            }
            SetForegroundWindow(hwnd);
            Pump();
        }
        EXPECT_EQ(GetFocus(), combo1);
        ExpectLaidOut(window, Win32Dpi::ForWindow(hwnd), true, shown.name);
    }
    DestroyWindow(other);
}

INSTANTIATE_TEST_SUITE_P(
    Win32Window, Win32WindowShow,
    testing::Values(ShowCase{"ShowMinNoActive", SW_SHOWMINNOACTIVE, true, false},
                    ShowCase{"ShowMinimized", SW_SHOWMINIMIZED, true, true},
                    ShowCase{"ShowMaximized", SW_SHOWMAXIMIZED, false, true},
                    ShowCase{"ShowNormal", SW_SHOWNORMAL, false, true},
                    ShowCase{"ShowNoActivate", SW_SHOWNOACTIVATE, false, false},
                    ShowCase{"ShowNA", SW_SHOWNA, false, false},
                    ShowCase{"ShowMaximizedThroughStartupInfo", SW_SHOWMAXIMIZED, false, true,
                             true}),
    [](const testing::TestParamInfo<ShowCase>& row) { return std::string(row.param.name); });

// Minimised, the window stays where Windows parks it through a font change
// and a DPI change, and takes no focus when activated, so that no key changes
// a list unseen; restored, it is on its work area at the new layout, the
// focus where it was.
TEST_P(Win32WindowTest, RefitsWhileMinimisedForWhenItIsRestored) {
    Win32Window window(Instance());
    ASSERT_TRUE(window.Created());
    const HWND hwnd = window.Handle();
    const RECT work = WorkArea(hwnd);
    SetWindowPos(hwnd, nullptr, work.right - 200, work.bottom - 150, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    SetActiveWindow(hwnd);
    Pump();
    const HWND combo2 = Control(hwnd, "Combo2");
    SetFocus(combo2);
    const LRESULT selected = SendMessageW(combo2, CB_GETCURSEL, 0, 0);
    ShowWindow(hwnd, SW_MINIMIZE);
    Pump();
    ASSERT_TRUE(IsIconic(hwnd));
    RECT parked{}, now{};
    GetWindowRect(hwnd, &parked);

    const MessageFontHeight larger(-16);
    ASSERT_TRUE(larger.Set());
    SendMessageW(hwnd, WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, 0);
    GetWindowRect(hwnd, &now);
    EXPECT_EQ(Describe(now), Describe(parked)) << "after a font change";
    RECT suggested{parked.left, parked.top, parked.left + 300, parked.top + 200};
    SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    GetWindowRect(hwnd, &now);
    EXPECT_TRUE(IsIconic(hwnd));
    EXPECT_EQ(Describe(now), Describe(parked)) << "after a DPI change";

    // Activated while minimised (its taskbar button, Alt+Tab).
    SendMessageW(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, TRUE), 0);
    const HWND focus = GetFocus();
    EXPECT_FALSE(focus && IsChild(hwnd, focus)) << "a control has the focus while minimised";
    if (focus) {
        SendMessageW(focus, WM_KEYDOWN, VK_DOWN, 0);
    }
    EXPECT_EQ(SendMessageW(combo2, CB_GETCURSEL, 0, 0), selected);

    ShowWindow(hwnd, SW_RESTORE);
    Pump();
    ASSERT_FALSE(IsIconic(hwnd));
    ExpectLaidOut(window, 144, GetParam(), "restored");
    EXPECT_EQ(GetFocus(), combo2) << "the focus back where it was";
}

// The desktop's title bar and message font both larger while it lives, put
// back however the test ends: the window's frame changes with them.
class LargerTitleBar {
public:
    LargerTitleBar() {
        saved_.cbSize = sizeof saved_;
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof saved_, &saved_, 0);
        NONCLIENTMETRICSW changed = saved_;
        changed.iCaptionHeight += 12;
        changed.lfCaptionFont.lfHeight -= 6;
        changed.lfMessageFont.lfHeight = -16;
        set_ = SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof changed, &changed, 0);
    }
    ~LargerTitleBar() { SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof saved_, &saved_, 0); }
    LargerTitleBar(const LargerTitleBar&) = delete;
    LargerTitleBar& operator=(const LargerTitleBar&) = delete;
    bool Set() const { return set_; }

private:
    NONCLIENTMETRICSW saved_{};
    bool set_ = false;
};

// Placed just above the work area's bottom, minimised, refitted to a larger
// font and title bar, restored: the client area is the layout, with the
// frame the window has once restored, and the grown window still on the
// work area, not merely on the monitor (the taskbar keeps the difference).
TEST_P(Win32WindowTest, RestoresOntoTheWorkAreaWithTheFrameItThenHas) {
    Win32Window window(Instance());
    ASSERT_TRUE(window.Created());
    const HWND hwnd = window.Handle();
    const RECT work = WorkArea(hwnd);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &monitor);
    ASSERT_LT(work.bottom, monitor.rcMonitor.bottom) << "a taskbar at the bottom of the screen";
    RECT outer{};
    GetWindowRect(hwnd, &outer);
    SetWindowPos(hwnd, nullptr, work.left + 20, work.bottom - (outer.bottom - outer.top) - 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    Pump();
    ShowWindow(hwnd, SW_MINIMIZE);
    Pump();
    ASSERT_TRUE(IsIconic(hwnd));

    const LargerTitleBar larger;
    ASSERT_TRUE(larger.Set());
    SendMessageW(hwnd, WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, 0);
    // Where it will be restored, already on the work area: it is shown
    // there, not first below it and moved. (The placement counts from the
    // work area's corner, here the screen's.)
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    ASSERT_TRUE(GetWindowPlacement(hwnd, &placement));
    ASSERT_EQ(work.left, monitor.rcMonitor.left);
    ASSERT_EQ(work.top, monitor.rcMonitor.top);
    EXPECT_LE(placement.rcNormalPosition.bottom, work.bottom)
        << Describe(placement.rcNormalPosition) << " on " << Describe(work);
    ShowWindow(hwnd, SW_RESTORE);
    Pump();
    ASSERT_FALSE(IsIconic(hwnd));
    RECT grown{};
    GetWindowRect(hwnd, &grown);
    EXPECT_GT(grown.bottom - grown.top, outer.bottom - outer.top) << "refitted larger";
    EXPECT_LE(grown.bottom, work.bottom) << Describe(grown) << " on " << Describe(work);
    ExpectLaidOut(window, Win32Dpi::ForWindow(hwnd), GetParam(), "restored");
}

// Two monitors, for the placement's arithmetic (Wine has one): the main one
// has its taskbar on the left, as on Windows 7, where a second monitor has
// none; the window's own has none, or one on its left too (Windows 8 and
// later can show a taskbar on every monitor). Both cover the one real
// screen, which is all that arithmetic reads.
const HMONITOR secondMonitor = reinterpret_cast<HMONITOR>(static_cast<INT_PTR>(0x5EC0));
constexpr LONG mainTaskbar = 60;
LONG ownTaskbar = 0;
decltype(&GetMonitorInfoW) realGetMonitorInfoW = nullptr;

HMONITOR WINAPI OnTheSecondMonitor(HWND, DWORD) {
    return secondMonitor;
}

BOOL WINAPI TwoMonitorsInfo(HMONITOR which, LPMONITORINFO info) {
    if (!realGetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), info)) {
        return FALSE;
    }
    info->rcWork = info->rcMonitor;
    info->rcWork.left += which == secondMonitor ? ownTaskbar : mainTaskbar;
    return TRUE;
}

struct SecondMonitor {
    const char* name;
    LONG taskbar; // the width of the window's own monitor's taskbar, on its left
};

class Win32WindowSecondMonitor : public testing::TestWithParam<SecondMonitor> {};

// Minimised on its own monitor and refitted larger against its right edge,
// the window is to come back against that edge: its restored place counts
// from its own monitor's work area's corner (Windows' workspace
// coordinates), neither the main monitor's nor its own monitor's corner.
TEST_P(Win32WindowSecondMonitor, RestoresAgainstItsOwnMonitorsEdge) {
    Win32Window window(Instance());
    ASSERT_TRUE(window.Created());
    const HWND hwnd = window.Handle();
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &monitor));
    RECT outer{};
    GetWindowRect(hwnd, &outer);
    SetWindowPos(hwnd, nullptr, monitor.rcMonitor.right - (outer.right - outer.left) - 2,
                 monitor.rcMonitor.top + 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    Pump();
    ShowWindow(hwnd, SW_MINIMIZE);
    Pump();
    ASSERT_TRUE(IsIconic(hwnd));

    const MessageFontHeight larger(-16);
    ASSERT_TRUE(larger.Set());
    ownTaskbar = GetParam().taskbar;
    void* const realMonitorFromWindow =
        SwapImport("user32.dll", "MonitorFromWindow", reinterpret_cast<void*>(OnTheSecondMonitor));
    realGetMonitorInfoW = reinterpret_cast<decltype(&GetMonitorInfoW)>(
        SwapImport("user32.dll", "GetMonitorInfoW", reinterpret_cast<void*>(TwoMonitorsInfo)));
    if (realMonitorFromWindow && realGetMonitorInfoW) {
        SendMessageW(hwnd, WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, 0);
    }
    // Put back before anything can end the test: the tests after it use both.
    if (realMonitorFromWindow) {
        SwapImport("user32.dll", "MonitorFromWindow", realMonitorFromWindow);
    }
    if (realGetMonitorInfoW) {
        SwapImport("user32.dll", "GetMonitorInfoW", reinterpret_cast<void*>(realGetMonitorInfoW));
    }
    ASSERT_NE(realMonitorFromWindow, nullptr);
    ASSERT_NE(realGetMonitorInfoW, nullptr);

    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    ASSERT_TRUE(GetWindowPlacement(hwnd, &placement));
    const RECT& normal = placement.rcNormalPosition;
    EXPECT_GT(normal.right - normal.left, outer.right - outer.left) << "refitted larger";
    // Its own work area's right edge, counted from that work area's left.
    EXPECT_EQ(normal.right, monitor.rcMonitor.right - monitor.rcMonitor.left - GetParam().taskbar)
        << Describe(normal);
}

INSTANTIATE_TEST_SUITE_P(Win32Window, Win32WindowSecondMonitor,
                         testing::Values(SecondMonitor{"WithoutTaskbar", 0},
                                         SecondMonitor{"WithTaskbarOnItsLeft", 40}),
                         [](const testing::TestParamInfo<SecondMonitor>& row) {
                             return std::string(row.param.name);
                         });

INSTANTIATE_TEST_SUITE_P(Windows, Win32WindowTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& row) {
                             return std::string(row.param ? "Windows10" : "Windows7");
                         });

// Windows 10's "Make text bigger" changes the desktop's fonts with no DPI
// change and says so in one of three ways; each refits the window.
class Win32WindowTextSize : public testing::TestWithParam<Refit> {};

TEST_P(Win32WindowTextSize, RefitsToTheNewFont) {
    const Refit& said = GetParam();
    Win32Window window(Instance());
    ASSERT_TRUE(window.Created());
    const HWND hwnd = window.Handle();
    const MessageFontHeight larger(-17);
    ASSERT_TRUE(larger.Set());
    SendMessageW(hwnd, said.message, said.wParam, reinterpret_cast<LPARAM>(said.area));
    ExpectLaidOut(window, Win32Dpi::ForWindow(hwnd), true, said.name);
}

INSTANTIATE_TEST_SUITE_P(
    Win32Window, Win32WindowTextSize,
    testing::Values(Refit{"NonClientMetrics", WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, nullptr},
                    Refit{"WindowMetrics", WM_SETTINGCHANGE, 0, L"WindowMetrics"},
                    Refit{"ThemeChanged", WM_THEMECHANGED, 0, nullptr}),
    [](const testing::TestParamInfo<Refit>& row) { return std::string(row.param.name); });

// Made in a desktop font whose own line makes a list shorter or taller than
// the table's field: each list is still made as tall as the table says (a
// list made in the font that gives that height is left as it is).
struct MadeInFont {
    const char* name;
    LONG height;
};

class Win32WindowMadeInFont : public testing::TestWithParam<MadeInFont> {};

TEST_P(Win32WindowMadeInFont, MakesEachListAsTallAsTheTable) {
    const MessageFontHeight font(GetParam().height);
    ASSERT_TRUE(font.Set());
    Win32Window window(Instance());
    ASSERT_TRUE(window.Created());
    ExpectLaidOut(window, Win32Dpi::ForWindow(window.Handle()), true, GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Win32Window, Win32WindowMadeInFont,
                         testing::Values(MadeInFont{"SmallerFont", -9},
                                         MadeInFont{"LargerFont", -16}),
                         [](const testing::TestParamInfo<MadeInFont>& row) {
                             return std::string(row.param.name);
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

// Another program's window (another thread) activated, with the focus in
// Combo3, and a deactivation arriving again while that window has the focus
// (as when an activation is cut short by a window that takes it back):
// activated again, the focus is back in Combo3.
TEST(Win32Window, KeepsTheUsersListThroughAnotherProgramsActivation) {
    Win32Window window(Instance());
    ASSERT_TRUE(window.Created());
    const HWND hwnd = window.Handle();
    ShowWindow(hwnd, SW_SHOW);
    SetForegroundWindow(hwnd);
    Pump();
    const HWND combo3 = Control(hwnd, "Combo3");
    SetFocus(combo3);
    ASSERT_EQ(GetFocus(), combo3);

    struct Other {
        HWND hwnd = nullptr;
        HANDLE made = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    } other;
    const HANDLE thread = CreateThread(
        nullptr, 0,
        [](void* data) -> DWORD {
            auto* o = static_cast<Other*>(data);
            o->hwnd =
                CreateWindowExW(0, WC_EDITW, L"another program", WS_OVERLAPPEDWINDOW, 0, 0, 200,
                                100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
            ShowWindow(o->hwnd, SW_SHOW);
            SetForegroundWindow(o->hwnd);
            SetFocus(o->hwnd);
            SetEvent(o->made);
            MSG message;
            while (WaitForSingleObject(o->done, 0) == WAIT_TIMEOUT) {
                while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                    DispatchMessageW(&message);
                }
                Sleep(10);
            }
            DestroyWindow(o->hwnd);
            return 0;
        },
        &other, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    WaitForSingleObject(other.made, 5000);
    PumpFor(200);
    EXPECT_NE(GetForegroundWindow(), hwnd);
    SendMessageW(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, FALSE),
                 reinterpret_cast<LPARAM>(other.hwnd));
    SetForegroundWindow(hwnd);
    PumpFor(200);
    EXPECT_EQ(GetFocus(), combo3) << "the focus back in the list the user was in";
    SetEvent(other.done);
    WaitForSingleObject(thread, 5000);
    CloseHandle(thread);
    CloseHandle(other.made);
    CloseHandle(other.done);
}

// A window that cannot be made, or one of its controls, leaves no window
// behind, no quit message, and Run ends at once with a failure.
const wchar_t* refusedClass = L"";
// The code the refusal leaves, as a system short of memory would.
constexpr DWORD refusedWith = ERROR_NOT_ENOUGH_MEMORY;

LRESULT CALLBACK Refuse(int code, WPARAM wParam, LPARAM lParam) {
    wchar_t name[64] = {};
    if (code == HCBT_CREATEWND && GetClassNameW(reinterpret_cast<HWND>(wParam), name, 64) &&
        lstrcmpiW(name, refusedClass) == 0) {
        SetLastError(refusedWith);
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
        // The code Windows gave, in the words the program shows.
        EXPECT_EQ(window.Error(), refusedWith);
        const std::wstring message = Win32Window::FailureMessage(window.Error());
        EXPECT_NE(message.find(std::to_wstring(refusedWith)), std::wstring::npos)
            << Win32Controls::Utf8(message);
        std::printf("refused: error %lu\n", window.Error());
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
    // The colours in place before the window could draw them, and the window
    // then told by WM_SETTINGCHANGE with SPI_SETHIGHCONTRAST alone, as when
    // high contrast is turned on: it must draw itself again then.
    bool settingChangeAlone;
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
    if (scheme.settingChangeAlone) {
        // Nothing of the window drawn while the colours change (SetSysColors
        // also sends WM_SYSCOLORCHANGE, and Wine repaints what is visible).
        SendMessageW(hwnd, WM_SETREDRAW, FALSE, 0);
    }
    SetSysColors(int(elements.size()), elements.data(), colours.data());
    Pump();
    if (scheme.settingChangeAlone) {
        SendMessageW(hwnd, WM_SETREDRAW, TRUE, 0);
        GdiFlush();
        Sleep(200);
        // Still the old colours on screen: else this row acts out nothing.
        const auto before =
            testing_support::ScreenColours::Of(Control(hwnd, "Label1"), scheme.text, scheme.face);
        EXPECT_FALSE(before.ShowsText()) << "the window was drawn in the new colours already";
        SendMessageW(hwnd, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
    }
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
    testing::Values(Scheme{"HighContrastBlack", RGB(0, 0, 0), RGB(255, 255, 255), false},
                    Scheme{"HighContrastWhite", RGB(255, 255, 255), RGB(0, 0, 0), false},
                    Scheme{"HighContrastBlackBySettingChange", RGB(0, 0, 0), RGB(255, 255, 255),
                           true}),
    [](const testing::TestParamInfo<Scheme>& row) { return std::string(row.param.name); });

// Windows sends WM_SETTINGCHANGE with no area name for most settings (the
// work area the taskbar leaves, high contrast, a setting of another
// program's): the window lives on, laid out as it was.
TEST(Win32Window, LivesThroughSettingChangesWithNoAreaName) {
    Win32Window window(Instance());
    ASSERT_TRUE(window.Created());
    const HWND hwnd = window.Handle();
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    for (const UINT setting : {UINT(SPI_SETWORKAREA), UINT(SPI_SETHIGHCONTRAST), 0U}) {
        SendMessageW(hwnd, WM_SETTINGCHANGE, setting, 0);
    }
    ASSERT_TRUE(IsWindow(hwnd));
    ExpectLaidOut(window, Win32Dpi::ForWindow(hwnd), true, "after the settings");
}

// The window on a monitor of a lower DPI than the main one (Windows 10 with
// the system at 144 dpi, the window at 96): the big icon, which Alt+Tab and
// the taskbar draw at the system's DPI, is taken at that larger DPI, so that
// it is never scaled up; the title bar's at the window's own.
decltype(&GetDeviceCaps) realGetDeviceCaps = nullptr;

int WINAPI SystemAt144Dpi(HDC dc, int index) {
    return index == LOGPIXELSX || index == LOGPIXELSY ? 144 : realGetDeviceCaps(dc, index);
}

TEST(Win32Window, TakesTheBigIconAtTheSystemsDpiAboveItsOwn) {
    realGetDeviceCaps = reinterpret_cast<decltype(&GetDeviceCaps)>(
        SwapImport("gdi32.dll", "GetDeviceCaps", reinterpret_cast<void*>(SystemAt144Dpi)));
    int big = 0, small = 0;
    UINT dpi = 0, system = 0;
    if (realGetDeviceCaps) {
        Win32Window window(Instance());
        if (window.Created()) {
            const HWND hwnd = window.Handle();
            dpi = Win32Dpi::ForWindow(hwnd);
            system = Win32Dpi::System();
            big = IconSide(reinterpret_cast<HICON>(SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0)));
            small =
                IconSide(reinterpret_cast<HICON>(SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0)));
        }
        // Put back before anything can end the test.
        SwapImport("gdi32.dll", "GetDeviceCaps", reinterpret_cast<void*>(realGetDeviceCaps));
    }
    ASSERT_NE(realGetDeviceCaps, nullptr);
    ASSERT_EQ(system, 144U);
    ASSERT_EQ(dpi, 96U) << "the window's own DPI below the system's";
    EXPECT_EQ(big, GetSystemMetricsForDpi(SM_CXICON, 144));
    EXPECT_EQ(small, GetSystemMetricsForDpi(SM_CXSMICON, 96));
}

// Every window WM_SYSCOLORCHANGE reaches on this thread.
std::set<HWND>* colourChangesSeen = nullptr;

LRESULT CALLBACK SeeColourChange(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->message == WM_SYSCOLORCHANGE && colourChangesSeen) {
        colourChangesSeen->insert(sent->hwnd);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// A new colour scheme reaches every control: common controls keep colours of
// their own and learn of one only from their parent.
TEST(Win32Window, PassesAColourSchemeChangeToEveryControl) {
    Win32Window window(Instance());
    ASSERT_TRUE(window.Created());
    std::set<HWND> seen;
    colourChangesSeen = &seen;
    const HHOOK hook =
        SetWindowsHookExW(WH_CALLWNDPROC, SeeColourChange, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    SendMessageW(window.Handle(), WM_SYSCOLORCHANGE, 0, 0);
    UnhookWindowsHookEx(hook);
    colourChangesSeen = nullptr;
    const auto controls = Form1Layout::Controls();
    for (std::size_t row = 0; row < controls.size(); ++row) {
        const HWND control = GetDlgItem(window.Handle(), Win32Window::FirstControlId + int(row));
        EXPECT_TRUE(seen.count(control)) << controls[row].name << " was not told";
    }
}

// Windows 8.1 draws a window at its monitor's effective DPI, the one the
// user's scale sets: never the angular or raw DPI the screen reports.
TEST(Win32Dpi, Windows81TakesTheMonitorsEffectiveDpi) {
    Win32Dpi::Use(Win32Dpi::Functions::Windows81);
    Win32Dpi::ReplaceMonitorDpi([](HMONITOR, int type, UINT* x, UINT* y) -> HRESULT {
        constexpr UINT effective = 144, angular = 110, raw = 93;
        *x = *y = type == 0 ? effective : type == 1 ? angular : raw;
        return S_OK;
    });
    EXPECT_EQ(Win32Dpi::ForWindow(GetDesktopWindow()), 144u);
    Win32Dpi::ReplaceMonitorDpi(nullptr);
    Win32Dpi::Use(Win32Dpi::Functions::AsFound);
}

// DLLs that Windows' components load by name once the program runs come
// from System32, never from a copy planted beside the program.
TEST(Win32DllSearch, NeverLoadsADllPlantedBesideTheProgram) {
    const HMODULE planted = LoadLibraryW(L"trafocalc_marker.dll");
    ASSERT_NE(planted, nullptr) << "the marker DLL beside this program loads by name at first";
    FreeLibrary(planted);
    ASSERT_TRUE(Win32DllSearch::RestrictToSystem32());
    const HMODULE after = LoadLibraryW(L"trafocalc_marker.dll");
    EXPECT_EQ(after, nullptr) << "loaded from beside the program";
    if (after) {
        FreeLibrary(after);
    }
    const HMODULE system = LoadLibraryW(L"version.dll");
    EXPECT_NE(system, nullptr) << "System32's own still load";
    FreeLibrary(system);
    // The search as tests after this one expect it.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
}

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
