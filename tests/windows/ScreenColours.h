/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#pragma once

#include <windows.h>

namespace trafocalc::testing_support {

// How a window looks on screen, for the Windows tests: how many of the pixels
// inside `hwnd`'s rectangle are exactly `text` and `face`, and of how many.
struct ScreenColours {
    long text = 0, face = 0, all = 0;

    // Text shown: some pixels of the text colour, on mostly the face colour.
    bool ShowsText() const { return text > all / 50 && face > all / 3; }

    // A copy of what the screen shows inside `hwnd`'s rectangle.
    struct Copy {
        explicit Copy(HWND hwnd) {
            RECT r{};
            GetWindowRect(hwnd, &r);
            width = r.right - r.left;
            height = r.bottom - r.top;
            screen = GetDC(nullptr);
            memory = CreateCompatibleDC(screen);
            bitmap = CreateCompatibleBitmap(screen, width, height);
            old = SelectObject(memory, bitmap);
            BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
        }
        ~Copy() {
            SelectObject(memory, old);
            DeleteObject(bitmap);
            DeleteDC(memory);
            ReleaseDC(nullptr, screen);
        }
        Copy(const Copy&) = delete;
        Copy& operator=(const Copy&) = delete;

        int width = 0, height = 0;
        HDC screen = nullptr, memory = nullptr;
        HBITMAP bitmap = nullptr;
        HGDIOBJ old = nullptr;
    };

    // Within `part` of it only (window coordinates), where one is given.
    static ScreenColours Of(HWND hwnd, COLORREF text, COLORREF face, const RECT* part = nullptr) {
        const Copy copy(hwnd);
        RECT in{0, 0, copy.width, copy.height};
        if (part) {
            IntersectRect(&in, &in, part);
        }
        ScreenColours counted;
        counted.all = long(in.right - in.left) * (in.bottom - in.top);
        for (int y = in.top; y < in.bottom; ++y) {
            for (int x = in.left; x < in.right; ++x) {
                const COLORREF pixel = GetPixel(copy.memory, x, y);
                counted.text += pixel == text;
                counted.face += pixel == face;
            }
        }
        return counted;
    }
};

} // namespace trafocalc::testing_support
