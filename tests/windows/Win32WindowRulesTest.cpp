/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

// The window's rules (W1-W6 in HACKING.md) held over random sequences of
// desktop events, in process under Wine: each sequence starts the window with
// one of the show commands a shortcut or a launcher gives, through STARTUPINFO
// or directly, then sends up to 8 of the events below (12 or more with
// TRAFOCALC_EVENTS; shorter sequences let more of them run in the test
// command's time), and every rule is checked once each event has settled. A failing sequence is
// made shorter by dropping events one at a time while it still fails, and printed with its seed and
// number. TRAFOCALC_SEED, TRAFOCALC_RUNS and TRAFOCALC_EVENTS choose another seed, more sequences
// or longer ones; TRAFOCALC_FIRST the number to start from, to run one sequence again.
//
// What Wine does not do by itself is acted out: DPI changes (with Windows 10
// 1703's question first, or without), one nested inside any SetWindowPos of
// the program's own (a hook), the first ShowWindow taking STARTUPINFO's
// command as Windows does for a main window (this program's import of
// ShowWindow swapped), the taskbar moved (GetMonitorInfoW swapped), names for
// screen readers recorded (CoCreateInstance swapped). A maximise asked
// (SC_MAXIMIZE) stands for what a window manager or another program may send.
// Wine runs its windows unmanaged here (window_test.sh), as with no window
// manager, which there is none of in Xvfb: hiding a window then takes
// milliseconds instead of two seconds.
#include "Form1Layout.h"
#include "RecordedAnnotations.h"
#include "Win32Window.h"
#include "WindowTestSupport.h"

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <objbase.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace trafocalc {
namespace {

using namespace testing_support;

constexpr UINT WmGetDpiScaledSize = 0x02E4; // Windows 10 1703's question
constexpr UINT Dpis[] = {96, 120, 144, 192};
constexpr LONG FontHeights[] = {-11, -12, -13, -15};
constexpr int ShowCommands[] = {SW_SHOWNORMAL,     SW_SHOWMINIMIZED,   SW_SHOWMAXIMIZED,
                                SW_SHOWNOACTIVATE, SW_SHOWMINNOACTIVE, SW_SHOWNA};
// The taskbar, as what it takes off the monitor's right and bottom: where it
// was when Wine started (the test's work area), none (hidden), taller, on the
// right. Left and top stay the monitor's, as Wine's own restore reads the
// real work area's corner.
struct Taskbar {
    LONG right, bottom;
};
constexpr Taskbar Taskbars[] = {{0, 40}, {0, 0}, {0, 160}, {200, 0}};

enum class Kind {
    Dpi,          // the monitor's DPI changed, or the window moved to another
    Font,         // the message font
    TextSize,     // Windows 10's "Make text bigger": only "WindowMetrics"
    Theme,        // WM_THEMECHANGED
    HighContrast, // turned on or off
    Minimise,
    Restore,
    Drag,     // across monitors: a move, then the DPI change, then let go
    WorkArea, // the taskbar moved
    Activate,
    Deactivate,    // another window activated
    MaximiseAsked, // WM_SYSCOMMAND's SC_MAXIMIZE, from another program or the taskbar
};

struct Event {
    Kind kind;
    UINT dpi = 0;       // Dpi, Drag
    bool asked = false; // Dpi, Drag: WM_GETDPISCALEDSIZE first
    int value = 0;      // Font, TextSize: a height's index; WorkArea: a taskbar's; Drag: where to
    UINT nested = 0;    // a DPI change inside the event's first SetWindowPos, or 0
    bool nestedAsked = false;
};

struct Start {
    int show;
    bool startupInfo;  // given through STARTUPINFO (a shortcut), not only to WinMain
    bool screenReader; // SPI_SETSCREENREADER said
    UINT createdOn;    // a DPI change inside the first placement, or 0
};

struct Sequence {
    Start start;
    std::vector<Event> events;
};

std::string DpiText(UINT dpi, bool asked) {
    return std::to_string(dpi) + (asked ? " dpi, asked first" : " dpi, not asked");
}

std::string StartText(const Start& start) {
    std::string text = "shown with " + std::to_string(start.show) +
                       (start.startupInfo ? " through STARTUPINFO" : " directly") +
                       (start.screenReader ? ", a screen reader said" : ", no screen reader said");
    if (start.createdOn) {
        text += ", DPI " + std::to_string(start.createdOn) + " inside the first placement";
    }
    return text;
}

std::string EventText(const Event& event) {
    std::string text;
    switch (event.kind) {
    case Kind::Dpi:
        text = "DPI change to " + DpiText(event.dpi, event.asked);
        break;
    case Kind::Font:
        text = "message font " + std::to_string(FontHeights[event.value]);
        break;
    case Kind::TextSize:
        text = "text size, font " + std::to_string(FontHeights[event.value]);
        break;
    case Kind::Theme:
        text = "theme changed";
        break;
    case Kind::HighContrast:
        text = event.value ? "high contrast on" : "high contrast off";
        break;
    case Kind::Minimise:
        text = "minimise";
        break;
    case Kind::Restore:
        text = "restore";
        break;
    case Kind::Drag:
        text = "drag to " + std::to_string(event.value) + "% across a monitor of " +
               DpiText(event.dpi, event.asked);
        break;
    case Kind::WorkArea:
        text = "taskbar " + std::to_string(Taskbars[event.value].right) + " right, " +
               std::to_string(Taskbars[event.value].bottom) + " bottom";
        break;
    case Kind::Activate:
        text = "activated";
        break;
    case Kind::Deactivate:
        text = "another window activated";
        break;
    case Kind::MaximiseAsked:
        text = "asked to maximise";
        break;
    }
    if (event.nested) {
        text += ", with a change to " + DpiText(event.nested, event.nestedAsked) + " inside";
    }
    return text;
}

// A sequence drawn from `seed` and its number alone, so that one can be run
// again by itself.
Sequence Draw(std::uint64_t seed, int number, int longest) {
    std::mt19937_64 random(seed * 1000003u + std::uint64_t(number));
    const auto pick = [&random](int count) { return int(random() % std::uint64_t(count)); };
    const auto dpi = [&] { return Dpis[pick(4)]; };
    Sequence sequence;
    sequence.start = {ShowCommands[pick(6)], pick(2) == 0, pick(2) == 0,
                      pick(4) == 0 ? Dpis[1 + pick(3)] : 0};
    const int count = 1 + pick(longest);
    for (int i = 0; i < count; ++i) {
        Event event{static_cast<Kind>(pick(12))};
        switch (event.kind) {
        case Kind::Dpi:
        case Kind::Drag:
            event.dpi = dpi();
            event.asked = pick(2) == 0;
            event.value = pick(101);
            break;
        case Kind::Font:
        case Kind::TextSize:
            event.value = pick(4);
            break;
        case Kind::HighContrast:
            event.value = pick(2);
            break;
        case Kind::WorkArea:
            event.value = pick(4);
            break;
        default:
            break;
        }
        // A change nested inside whatever the event places, one in three.
        if (event.kind != Kind::Activate && event.kind != Kind::Deactivate && pick(3) == 0) {
            event.nested = dpi();
            event.nestedAsked = pick(2) == 0;
        }
        sequence.events.push_back(event);
    }
    return sequence;
}

// --- The desktop the window lives on, acted out -----------------------------

Taskbar taskbar = Taskbars[0];
decltype(&GetMonitorInfoW) realGetMonitorInfoW = nullptr;

BOOL WINAPI MonitorInfoWithTaskbar(HMONITOR monitor, LPMONITORINFO info) {
    if (!realGetMonitorInfoW(monitor, info)) {
        return FALSE;
    }
    info->rcWork = info->rcMonitor;
    info->rcWork.right -= taskbar.right;
    info->rcWork.bottom -= taskbar.bottom;
    return TRUE;
}

// What the hook sees of the window under test while a sequence runs.
struct Watch {
    HWND window = nullptr;
    WNDPROC original = nullptr; // the window's own procedure
    UINT nested = 0;            // a DPI change to send inside the next placement
    bool nestedAsked = false;
    bool inside = false;     // sending it now
    UINT lastDpi = 0;        // the last WM_DPICHANGED to arrive, 0 for none this event
    unsigned dpiChanges = 0; // WM_DPICHANGED messages so far
    RECT afterLastDpi{};     // the window once the last to arrive was handled
    bool minimisedAtLastDpi = false;
    std::string zoomed;  // where the window was seen zoomed, if it was
    std::string unnamed; // a control focused before it had its names
    std::wstring msaaName, uiaName;
} watch;

void SendDpiChange(HWND hwnd, UINT dpi, bool asked, UINT from) {
    RECT outer{};
    GetWindowRect(hwnd, &outer);
    SIZE size{MulDiv(outer.right - outer.left, int(dpi), int(from)),
              MulDiv(outer.bottom - outer.top, int(dpi), int(from))};
    if (asked) {
        SendMessageW(hwnd, WmGetDpiScaledSize, dpi, reinterpret_cast<LPARAM>(&size));
    }
    RECT suggested{outer.left, outer.top, outer.left + size.cx, outer.top + size.cy};
    SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

// The window under test, watched from inside: its messages once handled.
// (A message hook would be asked of Wine's server for every message, which
// made a sequence take seconds.)
LRESULT CALLBACK WatchedWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DPICHANGED) {
        watch.lastDpi = HIWORD(wParam);
        ++watch.dpiChanges;
    }
    const unsigned arrived = watch.dpiChanges;
    const LRESULT result = CallWindowProcW(watch.original, hwnd, message, wParam, lParam);
    if ((message == WM_WINDOWPOSCHANGED || message == WM_SIZE) && watch.zoomed.empty()) {
        watch.zoomed = SeenZoomed(hwnd);
    }
    // The last change to arrive is the one in force, once it has been
    // handled: a change nested inside another arrives later and ends sooner.
    if (message == WM_DPICHANGED && arrived == watch.dpiChanges) {
        GetWindowRect(hwnd, &watch.afterLastDpi);
        watch.minimisedAtLastDpi = IsIconic(hwnd) != FALSE;
    }
    // At creation, the first placement once the window has its icons (the
    // program's, not CreateWindowEx's); later, any.
    if (message == WM_WINDOWPOSCHANGED && watch.nested && !watch.inside &&
        SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0)) {
        const UINT dpi = watch.nested;
        watch.nested = 0;
        watch.inside = true;
        SendDpiChange(hwnd, dpi, watch.nestedAsked, watch.lastDpi ? watch.lastDpi : 96);
        watch.inside = false;
    }
    return result;
}

// The program's window watched from its making; a control about to take the
// focus checked for its names first.
LRESULT CALLBACK WatchCreationAndFocus(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND && !watch.window) {
        const auto* created = reinterpret_cast<const CBT_CREATEWNDW*>(lParam);
        wchar_t name[64] = {};
        GetClassNameW(reinterpret_cast<HWND>(wParam), name, 64);
        if (!created->lpcs->hwndParent && lstrcmpW(name, Win32Window::ClassName) == 0) {
            watch.window = reinterpret_cast<HWND>(wParam);
            watch.original = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
                watch.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatchedWindowProc)));
        }
    }
    const auto focused = reinterpret_cast<HWND>(wParam);
    if (code == HCBT_SETFOCUS && watch.window && focused && GetParent(focused) == watch.window &&
        watch.unnamed.empty()) {
        RecordedAnnotations& names = RecordedAnnotations::Shared();
        if (names.Set(focused, watch.msaaName).empty() ||
            names.Set(focused, watch.uiaName).empty()) {
            const int row = GetDlgCtrlID(focused) - Win32Window::FirstControlId;
            watch.unnamed = std::string(Form1Layout::Controls()[std::size_t(row)].name) +
                            " focused before it had its names";
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// --- The rules ---------------------------------------------------------------

struct Broken {
    std::string rule;
    std::string text;
};

// W3 for a minimised window: where it will be restored lies on the work area
// (Wine's workspace is the screen, its work area's corner the monitor's).
std::optional<std::string> RestoredPlaceOffWorkArea(HWND hwnd) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(hwnd, &placement);
    const RECT& normal = placement.rcNormalPosition;
    const RECT work = WorkArea(hwnd);
    if (normal.left < work.left || normal.top < work.top ||
        (normal.right > work.right && normal.left != work.left) ||
        (normal.bottom > work.bottom && normal.top != work.top)) {
        return "restored place " + Describe(normal) + " off the work area " + Describe(work);
    }
    return std::nullopt;
}

// Every rule, once the event has settled; the first broken.
std::optional<Broken> CheckRules(HWND hwnd, UINT dpi, const Event* event) {
    if (!watch.zoomed.empty() || IsZoomed(hwnd)) {
        return Broken{"W4", watch.zoomed.empty() ? "zoomed" : watch.zoomed};
    }
    if (!watch.unnamed.empty()) {
        return Broken{"W6", watch.unnamed};
    }
    const bool minimised = IsIconic(hwnd) != FALSE;
    for (const std::string& fault : LayoutFaults(hwnd, dpi, true, minimised)) {
        return Broken{fault.find("work area") != std::string::npos ? "W3" : "W1", fault};
    }
    if (minimised) {
        if (const auto off = RestoredPlaceOffWorkArea(hwnd)) {
            return Broken{"W3", *off};
        }
    }
    // A DPI change is the last word on the window's rectangle: nothing after
    // it in the same event moves it back (a drag's is mended once let go).
    if (event && event->kind != Kind::Drag && watch.lastDpi && !watch.minimisedAtLastDpi &&
        !minimised) {
        RECT now{};
        GetWindowRect(hwnd, &now);
        if (!EqualRect(&now, &watch.afterLastDpi)) {
            return Broken{"W2", "the change to " + std::to_string(watch.lastDpi) + " dpi left " +
                                    Describe(watch.afterLastDpi) + ", then " + Describe(now)};
        }
    }
    const HWND focus = GetFocus();
    if (GetActiveWindow() == hwnd && !minimised && !(focus && IsChild(hwnd, focus))) {
        return Broken{"W5", "active with the focus on no control"};
    }
    return std::nullopt;
}

// --- Running a sequence --------------------------------------------------------

struct Outcome {
    std::optional<Broken> broken;
    int step = 0; // 0: at the start; n: after the nth event
    UINT dpi = 96;
    bool minimised = false;
};

// The desktop as it was before the sequence, put back however it ends.
class Desktop {
public:
    Desktop() {
        metrics_.cbSize = sizeof metrics_;
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics_, &metrics_, 0);
        SystemParametersInfoW(SPI_GETSCREENREADER, 0, &screenReader_, 0);
    }
    ~Desktop() {
        SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof metrics_, &metrics_, 0);
        SystemParametersInfoW(SPI_SETSCREENREADER, UINT(screenReader_), nullptr, 0);
        taskbar = Taskbars[0];
        StartWith(-1);
    }
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;
    void SetFont(LONG height) const {
        NONCLIENTMETRICSW changed = metrics_;
        changed.lfMessageFont.lfHeight = height;
        SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof changed, &changed, 0);
    }

private:
    NONCLIENTMETRICSW metrics_{};
    BOOL screenReader_ = FALSE;
};

void Send(HWND hwnd, HWND other, const Event& event, UINT& dpi, const Desktop& desktop) {
    switch (event.kind) {
    case Kind::Dpi:
        SendDpiChange(hwnd, event.dpi, event.asked, dpi);
        break;
    case Kind::Font:
        desktop.SetFont(FontHeights[event.value]);
        SendMessageW(hwnd, WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, 0);
        break;
    case Kind::TextSize:
        desktop.SetFont(FontHeights[event.value]);
        SendMessageW(hwnd, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"WindowMetrics"));
        break;
    case Kind::Theme:
        SendMessageW(hwnd, WM_THEMECHANGED, 0, 0);
        break;
    case Kind::HighContrast:
        SendMessageW(hwnd, WM_SYSCOLORCHANGE, 0, 0);
        SendMessageW(hwnd, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
        break;
    case Kind::Minimise:
        ShowWindow(hwnd, SW_MINIMIZE);
        break;
    case Kind::Restore:
        ShowWindow(hwnd, SW_RESTORE);
        break;
    case Kind::Drag: {
        if (IsIconic(hwnd)) {
            break; // nothing to drag
        }
        SendMessageW(hwnd, WM_ENTERSIZEMOVE, 0, 0);
        const RECT work = WorkArea(hwnd);
        // Anywhere from the work area's corner to half past its far corner.
        const int x = work.left + MulDiv(work.right - work.left, event.value, 100);
        const int y = work.top + MulDiv(work.bottom - work.top, 100 - event.value, 100);
        SetWindowPos(hwnd, nullptr, x - 100, y - 50, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        SendDpiChange(hwnd, event.dpi, event.asked, dpi);
        SendMessageW(hwnd, WM_EXITSIZEMOVE, 0, 0);
        break;
    }
    case Kind::WorkArea:
        taskbar = Taskbars[event.value];
        SendMessageW(hwnd, WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
        break;
    case Kind::Activate:
        SetForegroundWindow(hwnd);
        break;
    case Kind::Deactivate:
        SetForegroundWindow(other);
        break;
    case Kind::MaximiseAsked:
        SendMessageW(hwnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        break;
    }
}

Outcome RunSequence(const Sequence& sequence, HWND other, const std::string& screenshot = {}) {
    Outcome outcome;
    const Desktop desktop;
    SystemParametersInfoW(SPI_SETSCREENREADER, sequence.start.screenReader, nullptr, 0);
    SetForegroundWindow(other);
    Pump();
    RecordedAnnotations::Shared() = {};
    watch = Watch{};
    watch.msaaName = RecordedAnnotations::Name(PROPID_ACC_NAME);
    watch.uiaName = RecordedAnnotations::Name(
        {0xc3a6921b, 0x4a99, 0x44f1, {0xbc, 0xa6, 0x61, 0x18, 0x70, 0x52, 0xc4, 0x31}});
    watch.nested = sequence.start.createdOn;
    StartWith(sequence.start.startupInfo ? sequence.start.show : -1);
    const HHOOK hook =
        SetWindowsHookExW(WH_CBT, WatchCreationAndFocus, nullptr, GetCurrentThreadId());
    {
        Win32Window window(Instance());
        if (!window.Created()) {
            outcome.broken = Broken{"-", "the window was not made"};
            UnhookWindowsHookEx(hook);
            return outcome;
        }
        const HWND hwnd = window.Handle();
        watch.nested = 0;
        if (watch.window != hwnd) {
            outcome.broken = Broken{"-", "the window was not watched from its making"};
        }
        UINT& dpi = outcome.dpi;
        dpi = watch.lastDpi ? watch.lastDpi : 96;
        window.Show(sequence.start.show);
        Pump();
        const int show = sequence.start.show;
        if (!outcome.broken) {
            outcome.broken = CheckRules(hwnd, dpi, nullptr);
        }
        if (!outcome.broken) {
            const bool activates =
                show != SW_SHOWNOACTIVATE && show != SW_SHOWMINNOACTIVE && show != SW_SHOWNA;
            const bool minimises = show == SW_SHOWMINIMIZED || show == SW_SHOWMINNOACTIVE;
            if (!activates && GetActiveWindow() == hwnd) {
                outcome.broken =
                    Broken{"W4", "activated, though shown with " + std::to_string(show)};
            } else if ((IsIconic(hwnd) != FALSE) != minimises) {
                outcome.broken = Broken{"W4", minimises ? "not minimised" : "minimised"};
            }
        }
        for (std::size_t i = 0; i < sequence.events.size() && !outcome.broken; ++i) {
            const Event& event = sequence.events[i];
            watch.lastDpi = 0;
            watch.nested = event.nested;
            watch.nestedAsked = event.nestedAsked;
            Send(hwnd, other, event, dpi, desktop);
            watch.nested = 0;
            Pump();
            if (watch.lastDpi) {
                dpi = watch.lastDpi;
            }
            outcome.step = int(i + 1);
            outcome.broken = CheckRules(hwnd, dpi, &event);
        }
        outcome.minimised = IsIconic(window.Handle()) != FALSE;
        if (!screenshot.empty()) {
            SaveScreenshot(hwnd, screenshot);
        }
    }
    UnhookWindowsHookEx(hook);
    watch.window = nullptr;
    return outcome;
}

// The sequence made shorter while it still breaks a rule: each event dropped
// in turn, again from the start whenever one could go.
Sequence Shrink(Sequence failing, HWND other) {
    for (bool shorter = true; shorter;) {
        shorter = false;
        for (std::size_t i = 0; i < failing.events.size(); ++i) {
            Sequence tried = failing;
            tried.events.erase(tried.events.begin() + std::ptrdiff_t(i));
            if (RunSequence(tried, other).broken) {
                failing = tried;
                shorter = true;
                break;
            }
        }
    }
    return failing;
}

std::string SequenceText(const Sequence& sequence, const Outcome& outcome) {
    std::string text = "  start: " + StartText(sequence.start) + "\n";
    for (std::size_t i = 0; i < sequence.events.size(); ++i) {
        text += "  " + std::to_string(i + 1) + ". " + EventText(sequence.events[i]) + "\n";
    }
    if (outcome.broken) {
        text += "  broken: " + outcome.broken->rule + " " +
                (outcome.step ? "after event " + std::to_string(outcome.step) : "at the start") +
                ": " + outcome.broken->text + "\n";
    }
    return text;
}

std::uint64_t Setting(const char* name, std::uint64_t otherwise) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 10) : otherwise;
}

TEST(Win32WindowRules, HoldOverRandomSequencesOfDesktopEvents) {
    const std::uint64_t seed = Setting("TRAFOCALC_SEED", 20261214);
    const int runs = int(Setting("TRAFOCALC_RUNS", 200));
    const int first = int(Setting("TRAFOCALC_FIRST", 0));       // to run one sequence again
    const int reported = int(Setting("TRAFOCALC_FAILURES", 3)); // failing sequences, then stop
    const int longest = int(Setting("TRAFOCALC_EVENTS", 8));
    std::printf("seed %llu, %d sequences of up to %d events (TRAFOCALC_SEED, TRAFOCALC_RUNS, "
                "TRAFOCALC_EVENTS)\n",
                static_cast<unsigned long long>(seed), runs, longest);
    std::fflush(stdout);
    const HWND other = CreateWindowExW(0, WC_STATICW, L"another program", WS_OVERLAPPEDWINDOW, 0, 0,
                                       200, 100, nullptr, nullptr, Instance(), nullptr);
    ASSERT_NE(other, nullptr);
    ShowWindow(other, SW_SHOWNORMAL);
    realGetMonitorInfoW = reinterpret_cast<decltype(&GetMonitorInfoW)>(SwapImport(
        "user32.dll", "GetMonitorInfoW", reinterpret_cast<void*>(MonitorInfoWithTaskbar)));
    void* const realCoCreateInstance = SwapImport(
        "ole32.dll", "CoCreateInstance", reinterpret_cast<void*>(RecordedAnnotations::Give));
    ASSERT_NE(realGetMonitorInfoW, nullptr);
    ASSERT_NE(realCoCreateInstance, nullptr);

    // The end states at 96 and 144 dpi, for a look.
    bool shot96 = false, shot144 = false;
    int failures = 0;
    for (int number = first; number < first + runs && failures < reported; ++number) {
        const Sequence sequence = Draw(seed, number, longest);
        const Outcome outcome = RunSequence(sequence, other);
        if (outcome.broken) {
            ++failures;
            const Sequence shortest = Shrink(sequence, other);
            ADD_FAILURE() << "seed " << seed << ", sequence " << number << ":\n"
                          << SequenceText(sequence, outcome) << "shortest failing:\n"
                          << SequenceText(shortest, RunSequence(shortest, other));
            continue;
        }
        const bool at96 = outcome.dpi == 96 && !shot96;
        const bool at144 = outcome.dpi == 144 && !shot144;
        if (!outcome.minimised && (at96 || at144)) {
            (at96 ? shot96 : shot144) = true;
            RunSequence(sequence, other, "rules-end-" + std::to_string(outcome.dpi));
        }
    }
    SwapImport("user32.dll", "GetMonitorInfoW", reinterpret_cast<void*>(realGetMonitorInfoW));
    SwapImport("ole32.dll", "CoCreateInstance", realCoCreateInstance);
    DestroyWindow(other);
}

} // namespace
} // namespace trafocalc

int wmain(int argc, wchar_t* argv[]) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    // COM held for the whole run: each window's own initialisation is then a
    // count, and its CoUninitialize does not shut COM down (two seconds under
    // Wine), as it would once per program.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
