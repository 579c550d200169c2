/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

// A minimal X client that looks at the program's window as a window manager would.
//   xwindow_probe wait TITLE SECONDS  prints "ID WIDTH HEIGHT FIXED" once a window
//                                     with that title is mapped (FIXED: 1 when its
//                                     minimum and maximum sizes are its size)
//   xwindow_probe close ID            asks the window to close (WM_DELETE_WINDOW)
//   xwindow_probe focus ID            gives the window the keyboard, as a window
//                                     manager does when the user clicks it
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "CloseWindow.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

std::string WindowTitle(Display* display, Window window) {
    const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netWmName, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return title;
}

Window FindMapped(Display* display, Window parent, const std::string& title) {
    Window root = 0, parentOut = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (!XQueryTree(display, parent, &root, &parentOut, &children, &count)) {
        return 0;
    }
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable && WindowTitle(display, children[i]) == title) {
            found = children[i];
        } else {
            found = FindMapped(display, children[i], title);
        }
    }
    if (children) {
        XFree(children);
    }
    return found;
}

int Wait(Display* display, const std::string& title, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (Window window = FindMapped(display, DefaultRootWindow(display), title)) {
            XWindowAttributes attributes;
            XGetWindowAttributes(display, window, &attributes);
            XSizeHints hints{};
            long supplied = 0;
            XGetWMNormalHints(display, window, &hints, &supplied);
            const bool fixed =
                (hints.flags & PMinSize) && (hints.flags & PMaxSize) &&
                hints.min_width == attributes.width && hints.max_width == attributes.width &&
                hints.min_height == attributes.height && hints.max_height == attributes.height;
            std::printf("0x%lx %d %d %d\n", window, attributes.width, attributes.height, fixed);
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::fprintf(stderr, "no window titled '%s' appeared\n", title.c_str());
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open the display\n");
        return 2;
    }
    int status = 2;
    if (argc == 4 && std::strcmp(argv[1], "wait") == 0) {
        status = Wait(display, argv[2], std::atof(argv[3]));
    } else if (argc == 3 && std::strcmp(argv[1], "focus") == 0) {
        XSetInputFocus(display, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)),
                       RevertToParent, CurrentTime);
        XSync(display, False);
        status = 0;
    } else if (argc == 3 && std::strcmp(argv[1], "close") == 0) {
        trafocalc::testing_support::CloseWindow(
            display, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)));
        status = 0;
    } else {
        std::fprintf(stderr, "usage: %s wait TITLE SECONDS | focus ID | close ID\n", argv[0]);
    }
    XCloseDisplay(display);
    return status;
}
