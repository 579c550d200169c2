/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#include "Win32Controls.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>

namespace trafocalc {
namespace {

std::size_t Slot(int number) {
    return static_cast<std::size_t>(number - 1);
}

} // namespace

void Win32Controls::SetList(int list, HWND combo) {
    lists_[Slot(list)] = combo;
}

void Win32Controls::SetBox(int box, HWND edit) {
    boxes_[Slot(box)] = edit;
}

// The whole list in one update: storage reserved once, each text converted
// into one buffer that the combo box copies, no redrawing meanwhile, and the
// list drawn again only if it is on the screen.
void Win32Controls::SetItems(int list, const std::vector<std::string>& texts) {
    const HWND combo = lists_[Slot(list)];
    std::size_t bytes = 0;
    std::size_t longest = 0;
    for (const std::string& text : texts) {
        bytes += (text.size() + 1) * sizeof(wchar_t);
        longest = std::max(longest, text.size());
    }
    SendMessageW(combo, WM_SETREDRAW, FALSE, 0);
    SendMessageW(combo, CB_INITSTORAGE, texts.size(), static_cast<LPARAM>(bytes));
    // UTF-8 never takes fewer bytes than UTF-16 takes characters.
    std::wstring item(longest + 1, L'\0');
    for (const std::string& text : texts) {
        const int length =
            text.empty()
                ? 0
                : MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                      item.data(), static_cast<int>(longest));
        item[static_cast<std::size_t>(length)] = L'\0';
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
    SendMessageW(combo, WM_SETREDRAW, TRUE, 0);
    if (IsWindowVisible(combo)) {
        InvalidateRect(combo, nullptr, TRUE);
    }
}

// CB_SETCURSEL raises no CBN_SELCHANGE: Form1 calls its handler itself.
void Win32Controls::SelectItem(int list, int index) {
    SendMessageW(lists_[Slot(list)], CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

std::string Win32Controls::SelectedText(int list) const {
    const HWND combo = lists_[Slot(list)];
    const LRESULT index = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    if (index == CB_ERR) {
        return {};
    }
    const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == CB_ERR) {
        return {};
    }
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const LRESULT copied = SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index),
                                        reinterpret_cast<LPARAM>(text.data()));
    text.resize(copied == CB_ERR ? 0 : static_cast<std::size_t>(copied));
    return Utf8(text);
}

void Win32Controls::SetResultText(int box, std::string_view text) {
    SetWindowTextW(boxes_[Slot(box)], Wide(text).c_str());
}

std::wstring Win32Controls::Wide(std::string_view utf8) {
    if (utf8.empty()) {
        return {};
    }
    const int size = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

std::string Win32Controls::Utf8(std::wstring_view wide) {
    if (wide.empty()) {
        return {};
    }
    const int size = static_cast<int>(wide.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

} // namespace trafocalc
