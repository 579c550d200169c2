/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

// Looks at the running trafocalc.exe from another process, as a user and a
// screen reader's helper would: finds its window by caption, its controls by
// class and id, and drives it with real key presses.
//   win32_window_probe wait           prints the window's rectangle on screen
//   win32_window_probe check SEP      checks the window, the lists, the results
//                                     (with decimal separator SEP), the keys and
//                                     the focus, then closes the window
//   win32_window_probe colours        checks that every label is drawn in the
//                                     colour scheme's text colour on its face,
//                                     then closes the window
//   win32_window_probe version EXE    checks the version data, icon and manifest
//                                     of EXE
// Prints a line per check; exits 1 if any failed.
#include "Form1.h"
#include "Form1Controls.h"
#include "Form1Layout.h"
#include "InputLists.h"
#include "ScreenColours.h"
#include "Win32Window.h"

#include <windows.h>

#include <commctrl.h>

#include <oleacc.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using trafocalc::ControlKind;
using trafocalc::ControlLayout;
using trafocalc::Form1Layout;

int failures = 0;

void Check(bool ok, const std::string& what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    std::fflush(stdout);
    failures += ok ? 0 : 1;
}

std::string Utf8(const std::wstring& wide) {
    return trafocalc::Win32Controls::Utf8(wide);
}

std::wstring Text(HWND hwnd) {
    std::wstring text(256, L'\0');
    const auto length =
        SendMessageW(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::wstring ClassOf(HWND hwnd) {
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return name;
}

// Waits up to five seconds for `done`; the program answers keys in its own time.
bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 500; ++i) {
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

HWND FindForm(int seconds) {
    const std::wstring caption = trafocalc::Win32Controls::Wide(Form1Layout::Caption);
    for (int i = 0; i < seconds * 20; ++i) {
        if (HWND hwnd = FindWindowW(nullptr, caption.c_str())) {
            return hwnd;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return nullptr;
}

// What Form1 shows behind any toolkit: the same logic with recorded controls,
// to compare the real window with.
class Reference final : public trafocalc::Form1Controls {
public:
    explicit Reference(const std::string& separator) : form_(*this, separator) {
        form_.Form_Load();
    }
    void Select(int list, int index) {
        selected[std::size_t(list - 1)] = index;
        form_.Combo1_Click();
    }
    void SetItems(int list, const std::vector<std::string>& texts) override {
        items[std::size_t(list - 1)] = texts;
    }
    void SelectItem(int list, int index) override { selected[std::size_t(list - 1)] = index; }
    std::string SelectedText(int list) const override {
        return items[std::size_t(list - 1)][std::size_t(selected[std::size_t(list - 1)])];
    }
    void SetResultText(int box, std::string_view text) override {
        results[std::size_t(box - 1)] = std::string(text);
    }

    std::array<std::vector<std::string>, 5> items;
    std::array<int, 5> selected{};
    std::array<std::string, 5> results;

private:
    trafocalc::Form1 form_;
};

class Probe {
public:
    explicit Probe(HWND form) : form_(form) {
        for (const ControlLayout& control : Form1Layout::Controls()) {
            const int row = int(&control - Form1Layout::Controls().data());
            HWND child = GetDlgItem(form, trafocalc::Win32Window::FirstControlId + row);
            controls_.push_back(child);
            if (control.kind == ControlKind::List) {
                lists_[std::size_t(control.number - 1)] = child;
            } else if (control.kind == ControlKind::ResultBox) {
                boxes_[std::size_t(control.number - 1)] = child;
            }
        }
    }

    std::string Results() const {
        std::string all;
        for (HWND box : boxes_) {
            all += Utf8(Text(box)) + ' ';
        }
        return all;
    }
    static std::string Results(const Reference& reference) {
        std::string all;
        for (const std::string& text : reference.results) {
            all += text + ' ';
        }
        return all;
    }

    HWND Focus() const {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        GetGUIThreadInfo(GetWindowThreadProcessId(form_, nullptr), &info);
        return info.hwndFocus;
    }

    std::string NameOf(HWND hwnd) const {
        for (std::size_t i = 0; i < controls_.size(); ++i) {
            if (controls_[i] == hwnd) {
                return Form1Layout::Controls()[i].name;
            }
        }
        return hwnd ? "another window" : "nothing";
    }

    void Window() {
        const LONG style = GetWindowLongW(form_, GWL_STYLE);
        Check((style & WS_CAPTION) == WS_CAPTION && (style & WS_SYSMENU),
              "the window has a caption and a close button");
        Check(!(style & (WS_THICKFRAME | WS_MAXIMIZEBOX | WS_MINIMIZEBOX)),
              "the border is fixed: no resizing, no minimise or maximise box");
    }

    // What a screen reader asks Windows for (MSAA): a list is named by the
    // label just before it, and every list and box carries the full name and
    // unit that the program gives it. Wine's oleacc keeps no annotations and
    // names a combo box by its text: there only the boxes' names, from the
    // labels just before them in the window order, can be checked.
    void ScreenReaderNames() {
        const bool wine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version");
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        const ControlLayout* label = nullptr;
        for (std::size_t i = 0; i < controls_.size(); ++i) {
            const ControlLayout& control = Form1Layout::Controls()[i];
            if (Form1Layout::IsLabel(control.kind)) {
                label = &control;
                continue;
            }
            if (!Form1Layout::TakesFocus(control.kind)) {
                continue;
            }
            std::string name = "(none)", description;
            IAccessible* accessible = nullptr;
            if (SUCCEEDED(AccessibleObjectFromWindow(controls_[i], DWORD(OBJID_CLIENT),
                                                     IID_IAccessible,
                                                     reinterpret_cast<void**>(&accessible)))) {
                VARIANT self{};
                self.vt = VT_I4;
                self.lVal = CHILDID_SELF;
                BSTR text = nullptr;
                if (accessible->get_accName(self, &text) == S_OK && text) {
                    name = Utf8(text);
                    SysFreeString(text);
                }
                if (accessible->get_accDescription(self, &text) == S_OK && text) {
                    description = Utf8(text);
                    SysFreeString(text);
                }
                accessible->Release();
            }
            if (wine && control.kind == ControlKind::List) {
                continue;
            }
            if (wine) {
                // The label made just before it, which the program's window
                // order places there.
                const std::string expected = label ? label->caption : "";
                Check(name == expected,
                      std::string(control.name) + " is called '" + name + "' by its label");
            } else {
                Check(name == control.accessibleName && description == control.unit,
                      std::string(control.name) + " is called '" + name + "', '" + description +
                          "'");
            }
        }
        CoUninitialize();
    }

    // Every control of the table: its class and style, its text, its rectangle
    // (the table's twips times one factor), and room for its caption.
    void Layout(const std::string& separator) {
        // The window is at the default case: its boxes show Form1's results.
        const Reference reference(separator);
        RECT client{};
        GetClientRect(form_, &client);
        const double scale = double(client.right) / Form1Layout::ClientWidth;
        const UINT dpi = GetDpiForSystem(); // Wine answers 96 for another process's window
        Check(scale >= dpi / 96.0 / Form1Layout::TwipsPerPixelAt96Dpi - 1e-9,
              "at least a pixel per 15 twips at 96 dpi, more as the DPI grows: " +
                  std::to_string(scale * 15) + " at " + std::to_string(dpi) + " dpi");
        Check(std::abs(client.bottom - Form1Layout::ClientHeight * scale) <= 1,
              "the client area keeps its proportions");
        // Captions measured in the message font at the system's DPI, which the
        // program must use and fit.
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi);
        const HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
        const HDC dc = CreateCompatibleDC(nullptr);
        const HGDIOBJ oldFont = SelectObject(dc, font);
        TEXTMETRICW text{};
        GetTextMetricsW(dc, &text);
        for (std::size_t i = 0; i < controls_.size(); ++i) {
            const ControlLayout& control = Form1Layout::Controls()[i];
            const HWND hwnd = controls_[i];
            const wchar_t* expectedClass = control.kind == ControlKind::List        ? L"ComboBox"
                                           : control.kind == ControlKind::ResultBox ? L"Edit"
                                           : control.kind == ControlKind::Frame     ? L"Button"
                                                                                    : L"Static";
            std::string problem;
            if (!hwnd) {
                problem = "missing";
            } else {
                if (ClassOf(hwnd) != expectedClass) {
                    problem += " class " + Utf8(ClassOf(hwnd));
                }
                // The kind within the class: a list the user cannot type into,
                // a frame, a caption aligned as the table says.
                const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
                const bool kindShown =
                    control.kind == ControlKind::List    ? (style & 3) == CBS_DROPDOWNLIST
                    : control.kind == ControlKind::Frame ? (style & BS_TYPEMASK) == BS_GROUPBOX
                    : control.kind == ControlKind::CentredLabel ? (style & SS_TYPEMASK) == SS_CENTER
                    : Form1Layout::IsLabel(control.kind)        ? (style & SS_TYPEMASK) == SS_LEFT
                                                                : true;
                if (!kindShown) {
                    problem += " style " + std::to_string(style);
                }
                if (control.kind != ControlKind::List &&
                    Utf8(Text(hwnd)) != (control.kind == ControlKind::ResultBox
                                             ? reference.results[std::size_t(control.number - 1)]
                                             : std::string(control.caption))) {
                    problem += " text " + Utf8(Text(hwnd));
                }
                RECT r{};
                GetWindowRect(hwnd, &r);
                MapWindowPoints(nullptr, form_, reinterpret_cast<POINT*>(&r), 2);
                // Within a pixel: the scale is read back from whole pixels.
                const trafocalc::PixelRect want = Form1Layout::ClientRect(control, scale);
                const auto withinAPixel = [](LONG px, int wanted) {
                    return std::abs(px - wanted) <= 1;
                };
                if (!withinAPixel(r.left, want.left) || !withinAPixel(r.top, want.top) ||
                    !withinAPixel(r.right - r.left, want.width) ||
                    (control.kind != ControlKind::List &&
                     !withinAPixel(r.bottom - r.top, want.height))) {
                    problem += " at " + std::to_string(r.left) + "," + std::to_string(r.top) + " " +
                               std::to_string(r.right - r.left) + "x" +
                               std::to_string(r.bottom - r.top);
                }
                if (Form1Layout::IsLabel(control.kind) || control.kind == ControlKind::Frame) {
                    const std::wstring caption = trafocalc::Win32Controls::Wide(control.caption);
                    SIZE need{};
                    GetTextExtentPoint32W(dc, caption.c_str(), int(caption.size()), &need);
                    if (need.cx > r.right - r.left + 1 || (control.kind != ControlKind::Frame &&
                                                           text.tmHeight > r.bottom - r.top + 1)) {
                        problem += " too small for its caption (" + std::to_string(need.cx) + "x" +
                                   std::to_string(text.tmHeight) + ")";
                    }
                }
            }
            Check(problem.empty(), std::string(control.name) + " as laid out" + problem);
        }
        SelectObject(dc, oldFont);
        DeleteDC(dc);
        DeleteObject(font);
    }

    void ListsAndResults(const std::string& separator) {
        Reference reference(separator);
        for (int list = 1; list <= 5; ++list) {
            const HWND combo = lists_[std::size_t(list - 1)];
            const auto& items = reference.items[std::size_t(list - 1)];
            const auto count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
            bool same = count == LRESULT(items.size());
            for (std::size_t i = 0; same && i < items.size(); ++i) {
                wchar_t item[64] = {};
                SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
                same = Utf8(item) == items[i];
            }
            Check(same, "Combo" + std::to_string(list) + " holds its " +
                            std::to_string(items.size()) + " items, as Form1 writes them (" +
                            std::to_string(count) + " shown)");
            Check(SendMessageW(combo, CB_GETCURSEL, 0, 0) ==
                      reference.selected[std::size_t(list - 1)],
                  "Combo" + std::to_string(list) + " shows its default item");
            // Only common controls 6 answer this: the program's lists are theirs.
            Check(SendMessageW(combo, CB_GETMINVISIBLE, 0, 0) == 12,
                  "Combo" + std::to_string(list) + " is a version 6 list showing 12 items");
        }
        Check(Results() == Results(reference), "the default case: " + Results());
    }

    // Every item of every list, chosen with the keys as a user would (Home,
    // then Down to the end), shows what Form1 computes for it.
    void EverySelection(const std::string& separator) {
        Reference reference(separator);
        for (int list = 1; list <= 5; ++list) {
            const HWND combo = lists_[std::size_t(list - 1)];
            const int count = int(reference.items[std::size_t(list - 1)].size());
            int wrong = 0;
            std::string first;
            for (int i = 0; i < count; ++i) {
                SendMessageW(combo, WM_KEYDOWN, i == 0 ? VK_HOME : VK_DOWN, 0);
                reference.Select(list, i);
                if (Results() != Results(reference) ||
                    SendMessageW(combo, CB_GETCURSEL, 0, 0) != i) {
                    if (wrong++ == 0) {
                        first = " (item " + std::to_string(i) + ": " + Results() + "instead of " +
                                Results(reference) + ")";
                    }
                }
            }
            // Back to the default item, announced as a user's choice.
            const int back = trafocalc::DefaultIndexes[std::size_t(list - 1)];
            SendMessageW(combo, CB_SETCURSEL, WPARAM(back), 0);
            SendMessageW(form_, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(combo));
            reference.Select(list, back);
            Check(wrong == 0,
                  "every item of Combo" + std::to_string(list) + " shows Form1's results" + first);
        }
        Check(Results() == Results(Reference(separator)), "back at the default case");
    }

    // End, Home and a typed first letter pick an item as Down does.
    void ListKeys(const std::string& separator) {
        Reference reference(separator);
        const auto press = [this, &reference](int list, UINT message, WPARAM key, int index,
                                              const char* what) {
            SendMessageW(lists_[std::size_t(list - 1)], message, key, 0);
            reference.Select(list, index);
            Check(Results() == Results(reference), std::string(what) + ": " + Results());
        };
        press(2, WM_KEYDOWN, VK_END, 226, "End on Combo2 picks 1000 V");
        press(2, WM_KEYDOWN, VK_HOME, 0, "Home on Combo2 picks its first item");
        press(5, WM_CHAR, L'Л', 0, "typing Л on Combo5 picks Лента");
        press(5, WM_CHAR, L'П', 1, "typing П on Combo5 picks Пластины");
        const auto& items = reference.items[1];
        const auto one = std::find_if(items.begin(), items.end(),
                                      [](const std::string& item) { return item[0] == '1'; });
        press(2, WM_CHAR, L'1', int(one - items.begin()),
              "typing 1 on Combo2 picks its first item from 1");
        const int back = trafocalc::DefaultIndexes[1];
        SendMessageW(lists_[1], CB_SETCURSEL, WPARAM(back), 0);
        SendMessageW(form_, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(lists_[1]), CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(lists_[1]));
    }

    static void Key(WORD key, bool shift = false) {
        std::vector<INPUT> inputs;
        const auto add = [&inputs](WORD vk, bool up) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = vk;
            input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
            inputs.push_back(input);
        };
        if (shift) {
            add(VK_SHIFT, false);
        }
        add(key, false);
        add(key, true);
        if (shift) {
            add(VK_SHIFT, true);
        }
        SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
    }

    void Keyboard(const std::string& separator) {
        SetForegroundWindow(form_);
        const bool focused = WaitFor([this] { return Focus() == lists_[0]; });
        Check(focused, "Combo1 has the focus at start (focus: " + NameOf(Focus()) + ")");
        Key(VK_DOWN);
        Reference reference(separator);
        reference.Select(1, trafocalc::DefaultIndexes[0] + 1);
        const bool changed =
            WaitFor([this, &reference] { return Results() == Results(reference); });
        Check(changed && Utf8(Text(lists_[0])) == "230",
              "Down on Combo1 gives " + Utf8(Text(lists_[0])) + ": " + Results());
        Key(VK_UP);
        Check(WaitFor([this, separator] { return Results() == Results(Reference(separator)); }),
              "Up gives the default case again: " + Results());

        const char* order[] = {"Combo2", "Combo3", "Combo4", "Combo5", "Text2",
                               "Text3",  "Text4",  "Text5",  "Text1",  "Combo1"};
        for (const char* next : order) {
            Key(VK_TAB);
            const bool moved = WaitFor([this, next] { return NameOf(Focus()) == next; });
            Check(moved, std::string("Tab to ") + next + " (focus: " + NameOf(Focus()) + ")");
        }
        Key(VK_TAB, true);
        const bool back = WaitFor([this] { return NameOf(Focus()) == "Text1"; });
        Check(back, "Shift+Tab back to Text1 (focus: " + NameOf(Focus()) + ")");

        // A result box takes the focus and lets its text be selected and copied,
        // but no key changes it.
        const HWND box = boxes_[0];
        const std::wstring before = Text(box);
        for (HWND edit : boxes_) {
            Check(GetWindowLongW(edit, GWL_STYLE) & ES_READONLY,
                  "result box " + NameOf(edit) + " is read-only");
        }
        for (WORD key : {WORD('7'), WORD(VK_BACK), WORD(VK_DELETE), WORD(VK_SPACE)}) {
            Key(key);
        }
        SendMessageW(box, WM_CHAR, L'5', 0);
        SendMessageW(box, WM_PASTE, 0, 0);
        SendMessageW(box, WM_CUT, 0, 0);
        SendMessageW(box, WM_CLEAR, 0, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        Check(Text(box) == before,
              "typing, Backspace, Delete, paste and cut leave Text1 at " + Utf8(Text(box)));
        SendMessageW(box, EM_SETSEL, 0, -1);
        DWORD from = 0, to = 0;
        SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                     reinterpret_cast<LPARAM>(&to));
        Check(from == 0 && to == before.size(), "Text1's text can be selected");
        SendMessageW(box, WM_COPY, 0, 0);
        std::wstring copied;
        if (OpenClipboard(nullptr)) {
            if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
                copied = static_cast<const wchar_t*>(GlobalLock(data));
                GlobalUnlock(data);
            }
            CloseClipboard();
        }
        Check(copied == before, "and copied: '" + Utf8(copied) + "'");
    }

    // Label16 and Label17, the two lines of Text5's caption, overlap: each must
    // be drawn whole, neither painting its background over the other. The
    // program draws each alone (the other hidden), then both: every pixel of
    // text drawn alone must still be text with both shown.
    void OverlappingCaptions() {
        std::array<HWND, 2> labels{};
        for (std::size_t i = 0; i < controls_.size(); ++i) {
            const std::string name = Form1Layout::Controls()[i].name;
            if (name == "Label16" || name == "Label17") {
                labels[name == "Label16" ? 0 : 1] = controls_[i];
            }
        }
        RECT first{}, second{}, both{};
        GetWindowRect(labels[0], &first);
        GetWindowRect(labels[1], &second);
        UnionRect(&both, &first, &second);
        const int width = both.right - both.left, height = both.bottom - both.top;
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        // Where the screen shows anything but the face colour, once drawn.
        const auto ink = [&] {
            RedrawWindow(form_, nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            const HDC screen = GetDC(nullptr);
            const HDC memory = CreateCompatibleDC(screen);
            const HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
            const HGDIOBJ old = SelectObject(memory, bitmap);
            BitBlt(memory, 0, 0, width, height, screen, both.left, both.top, SRCCOPY);
            std::vector<bool> inked(std::size_t(width) * std::size_t(height));
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    inked[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
                        GetPixel(memory, x, y) != face;
                }
            }
            SelectObject(memory, old);
            DeleteObject(bitmap);
            DeleteDC(memory);
            ReleaseDC(nullptr, screen);
            return inked;
        };
        ShowWindow(labels[1], SW_HIDE);
        const std::vector<bool> firstAlone = ink();
        ShowWindow(labels[1], SW_SHOWNA);
        ShowWindow(labels[0], SW_HIDE);
        const std::vector<bool> secondAlone = ink();
        ShowWindow(labels[0], SW_SHOWNA);
        const std::vector<bool> together = ink();
        long text = 0, missing = 0;
        for (std::size_t i = 0; i < together.size(); ++i) {
            if (firstAlone[i] || secondAlone[i]) {
                ++text;
                missing += !together[i];
            }
        }
        Check(text > 0 && missing == 0,
              "Label16 and Label17 drawn whole where they overlap: " + std::to_string(missing) +
                  " of their " + std::to_string(text) + " text pixels missing");
    }

    // Every label on screen in the scheme's colours: pixels of the text colour
    // (some) on the face colour (most), Label16 and Label17 included; and each
    // frame's legend, in the band along its top as wide as its caption and its
    // border's corners (a visual style's own colours would leave it unseen).
    void Colours(const std::string& scheme) {
        const COLORREF text = GetSysColor(COLOR_WINDOWTEXT), face = GetSysColor(COLOR_BTNFACE);
        RedrawWindow(form_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        for (std::size_t i = 0; i < controls_.size(); ++i) {
            const ControlLayout& control = Form1Layout::Controls()[i];
            if (control.kind == ControlKind::Frame) {
                const HDC dc = GetDC(controls_[i]);
                const HGDIOBJ old = SelectObject(
                    dc, reinterpret_cast<HFONT>(SendMessageW(controls_[i], WM_GETFONT, 0, 0)));
                const std::wstring caption = trafocalc::Win32Controls::Wide(control.caption);
                SIZE need{};
                GetTextExtentPoint32W(dc, caption.c_str(), int(caption.size()), &need);
                TEXTMETRICW metrics{};
                GetTextMetricsW(dc, &metrics);
                SelectObject(dc, old);
                ReleaseDC(controls_[i], dc);
                const RECT legend{0, 0, need.cx + 4 * metrics.tmAveCharWidth, metrics.tmHeight};
                const auto seen = trafocalc::testing_support::ScreenColours::Of(controls_[i], text,
                                                                                face, &legend);
                // Its border's ends in that band are a few pixels; the caption's
                // strokes a tenth of it or more.
                Check(seen.text > seen.all / 20 && seen.face > seen.all / 3,
                      scheme + ": " + control.name + "'s legend drawn in the text colour (" +
                          std::to_string(seen.text) + " px) on the face (" +
                          std::to_string(seen.face) + " of " + std::to_string(seen.all) + ")");
                continue;
            }
            if (!Form1Layout::IsLabel(control.kind)) {
                continue;
            }
            const auto seen =
                trafocalc::testing_support::ScreenColours::Of(controls_[i], text, face);
            Check(seen.ShowsText(), scheme + ": " + control.name + " drawn in the text colour (" +
                                        std::to_string(seen.text) + " px) on the face (" +
                                        std::to_string(seen.face) + " of " +
                                        std::to_string(seen.all) + ")");
        }
    }

    void Close() {
        PostMessageW(form_, WM_CLOSE, 0, 0);
        Check(WaitFor([this] { return !IsWindow(form_); }), "WM_CLOSE closes the window");
    }

private:
    HWND form_;
    std::vector<HWND> controls_;
    std::array<HWND, 5> lists_{};
    std::array<HWND, 5> boxes_{};
};

// FILEVERSION and PRODUCTVERSION 1.0.0.0, the texts "1.00", and the icon at
// every side Windows asks for at 100 to 200 %.
void Version(const wchar_t* exe) {
    DWORD ignored = 0;
    std::vector<char> data(GetFileVersionInfoSizeW(exe, &ignored));
    const bool read = !data.empty() && GetFileVersionInfoW(exe, 0, DWORD(data.size()), data.data());
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT size = 0;
    Check(read && VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &size) &&
              fixed->dwFileVersionMS == 0x00010000 && fixed->dwFileVersionLS == 0 &&
              fixed->dwProductVersionMS == 0x00010000 && fixed->dwProductVersionLS == 0,
          "file and product version 1.0.0.0");
    for (const wchar_t* key : {L"FileVersion", L"ProductVersion"}) {
        wchar_t* text = nullptr;
        const std::wstring path = std::wstring(L"\\StringFileInfo\\041904B0\\") + key;
        Check(
            read &&
                VerQueryValueW(data.data(), path.c_str(), reinterpret_cast<void**>(&text), &size) &&
                std::wstring(text) == L"1.00",
            Utf8(key) + " \"1.00\"");
    }
    HMODULE module =
        LoadLibraryExW(exe, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    std::vector<int> sides;
    if (HRSRC group =
            module ? FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14)) : nullptr) {
        const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module, group)));
        const int count = bytes[4] | bytes[5] << 8;
        for (int i = 0; i < count; ++i) {
            const int side = bytes[6 + 14 * i];
            sides.push_back(side == 0 ? 256 : side);
        }
    }
    Check(sides == std::vector<int>{16, 20, 24, 28, 32, 40, 48, 56, 64, 256},
          "the icon at 16, 20, 24, 28, 32, 40, 48, 56, 64 and 256 pixels");
    // The manifest Windows reads at start: common controls 6 and per-monitor
    // DPI awareness (v2), which Wine does not act on and so cannot show.
    std::string manifest;
    if (HRSRC found =
            module ? FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)) : nullptr) {
        const auto* text = static_cast<const char*>(LockResource(LoadResource(module, found)));
        bool space = false;
        for (const char* c = text; c != text + SizeofResource(module, found); ++c) {
            const bool blank = *c == ' ' || *c == '\n' || *c == '\r';
            if (!blank || !space) {
                manifest += blank ? ' ' : *c;
            }
            space = blank;
        }
    }
    for (const char* part :
         {"name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
          "<dpiAwareness "
          "xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2",
          "<requestedExecutionLevel level=\"asInvoker\""}) {
        Check(manifest.find(part) != std::string::npos, std::string("the manifest has ") + part);
    }
    for (int side : {16, 32, 256}) {
        const auto icon =
            static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(1), IMAGE_ICON, side, side, 0));
        ICONINFO info{};
        BITMAP bitmap{};
        const bool loaded =
            icon && GetIconInfo(icon, &info) && GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
        Check(loaded && bitmap.bmWidth == side,
              "Windows loads the " + std::to_string(side) + " px icon");
        if (icon) {
            DeleteObject(info.hbmColor);
            DeleteObject(info.hbmMask);
            DestroyIcon(icon);
        }
    }
}

} // namespace

int wmain(int argc, wchar_t* argv[]) {
    // Aware of each monitor's DPI, as the program is, so that Windows shows
    // the probe the program's own pixels and DPI.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"version" && argc == 3) {
        Version(argv[2]);
        return failures ? 1 : 0;
    }
    HWND form = FindForm(30);
    if (!form) {
        std::puts("FAIL no window with the caption within 30 s");
        return 1;
    }
    if (command == L"wait") {
        WaitFor([form] { return IsWindowVisible(form) != FALSE; });
        RECT r{};
        GetWindowRect(form, &r);
        std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
        return 0;
    }
    if (command == L"colours") {
        // A scheme changed while the program runs is tested in process
        // (Win32WindowTest): Wine keeps each process's system colours apart,
        // so SetSysColors here would not reach the program.
        Probe probe(form);
        probe.Colours("as started");
        probe.Close();
        return failures ? 1 : 0;
    }
    if (command != L"check" || argc != 3) {
        std::fputs("usage: win32_window_probe wait | check SEPARATOR | colours | version EXE\n",
                   stderr);
        return 2;
    }
    const std::string separator = Utf8(argv[2]);
    Probe probe(form);
    probe.Window();
    probe.Layout(separator);
    probe.OverlappingCaptions();
    probe.ScreenReaderNames();
    probe.ListsAndResults(separator);
    probe.Keyboard(separator);
    probe.ListKeys(separator);
    probe.EverySelection(separator);
    probe.Close();
    std::printf("%d failed\n", failures);
    return failures ? 1 : 0;
}
