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

    static ScreenColours Of(HWND hwnd, COLORREF text, COLORREF face) {
        RECT r{};
        GetWindowRect(hwnd, &r);
        const int width = r.right - r.left, height = r.bottom - r.top;
        const HDC screen = GetDC(nullptr);
        const HDC memory = CreateCompatibleDC(screen);
        const HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
        const HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
        ScreenColours counted;
        counted.all = long(width) * height;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const COLORREF pixel = GetPixel(memory, x, y);
                counted.text += pixel == text;
                counted.face += pixel == face;
            }
        }
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
        return counted;
    }
};

} // namespace trafocalc::testing_support
