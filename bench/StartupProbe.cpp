/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

// Measures whole-process start-up of X11 programs the way a user meets it:
// from process start until the program's window is mapped, until it is
// completely drawn (the last drawing on the screen, seen through the X Damage
// extension, before 300 ms without any), and from the window's closing
// (WM_DELETE_WINDOW, as a window manager sends it) until the process has
// exited, with its peak memory.
//
//   startup_probe RUNS WARMUP -- PROGRAM_A [ARGS] -- FLOOR_B [ARGS] [-- FLOOR_C [ARGS]...]
//       runs A and each floor in turn and prints medians and the ratios of A
//       to each floor
//   startup_probe --once PROGRAM [ARGS]
//       one run, for hyperfine
//   startup_probe --title TITLE ...
//       finds the window by its title instead of by _NET_WM_PID, which a
//       program under Wine does not carry with the `wine` command's process
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include "CloseWindow.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto Quiet = std::chrono::milliseconds(300);
int damageEventBase = 0;

struct Sample {
    double mappedMs;
    double drawnMs;
    double exitedMs; // after the close
    double peakMiB;
    int width;
    int height;
};

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "startup_probe: %s\n", what);
    std::exit(1);
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

long WindowPid(Display* display, Window window) {
    const Atom netWmPid = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, netWmPid, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data && count == 1) {
        pid = *reinterpret_cast<long*>(data);
    }
    if (data) {
        XFree(data);
    }
    return pid;
}

// The window's title, as UTF-8 (_NET_WM_NAME) or else WM_NAME.
std::string WindowTitle(Display* display, Window window) {
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    for (const Atom property : {XInternAtom(display, "_NET_WM_NAME", False), XA_WM_NAME}) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::string title;
        if (XGetWindowProperty(display, window, property, 0, 256, False,
                               property == XA_WM_NAME ? AnyPropertyType : utf8, &type, &format,
                               &count, &after, &data) == Success &&
            data && format == 8) {
            title.assign(reinterpret_cast<const char*>(data), count);
        }
        if (data) {
            XFree(data);
        }
        if (!title.empty()) {
            return title;
        }
    }
    return {};
}

// Set by --title: the window is known by it, not by its process.
const char* wantedTitle = nullptr;

bool IsTheProgramsWindow(Display* display, Window window, pid_t pid) {
    return wantedTitle ? WindowTitle(display, window) == wantedTitle
                       : WindowPid(display, window) == pid;
}

Sample RunOnce(Display* display, const std::vector<char*>& command) {
    const Window root = DefaultRootWindow(display);
    XSync(display, True); // drop the events of earlier runs

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        Fail("fork failed");
    }
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execv(command[0], command.data());
        _exit(127);
    }

    Window window = 0;
    Clock::time_point mapped;
    const int fd = ConnectionNumber(display);
    while (!window) {
        while (!window && XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && event.xmap.event == root &&
                !event.xmap.override_redirect &&
                IsTheProgramsWindow(display, event.xmap.window, pid)) {
                mapped = Clock::now();
                window = event.xmap.window;
            }
        }
        if (!window) {
            fd_set fds;
            FD_ZERO(&fds);
            FD_SET(fd, &fds);
            timeval timeout{10, 0};
            if (select(fd + 1, &fds, nullptr, nullptr, &timeout) <= 0) {
                kill(pid, SIGKILL);
                Fail("no window was mapped within 10 s");
            }
        }
    }

    // Drawing goes on after the map: wait for the screen to stay still.
    Clock::time_point drawn = mapped;
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == damageEventBase + XDamageNotify) {
                drawn = Clock::now();
            }
        }
        const auto left = drawn + Quiet - Clock::now();
        if (left <= Clock::duration::zero()) {
            break;
        }
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(fd, &fds);
        const auto us = std::chrono::duration_cast<std::chrono::microseconds>(left).count();
        timeval timeout{static_cast<time_t>(us / 1000000), static_cast<suseconds_t>(us % 1000000)};
        select(fd + 1, &fds, nullptr, nullptr, &timeout);
    }

    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);

    const Clock::time_point closed = Clock::now();
    trafocalc::testing_support::CloseWindow(display, window);

    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) {
        Fail("wait failed");
    }
    const Clock::time_point exited = Clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        Fail("the program did not exit with 0");
    }
    return {Ms(mapped - start),  Ms(drawn - start),
            Ms(exited - closed), double(usage.ru_maxrss) / 1024.0,
            attributes.width,    attributes.height};
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char* argv[]) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        Fail("cannot open the display (set DISPLAY)");
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    int damageErrorBase = 0;
    if (!XDamageQueryExtension(display, &damageEventBase, &damageErrorBase)) {
        Fail("the X server has no Damage extension");
    }
    // Every drawing anywhere on the screen; between runs only the program draws.
    XDamageCreate(display, DefaultRootWindow(display), XDamageReportRawRectangles);

    if (argc >= 3 && std::strcmp(argv[1], "--title") == 0) {
        wantedTitle = argv[2];
        argv += 2;
        argc -= 2;
    }
    if (argc >= 3 && std::strcmp(argv[1], "--once") == 0) {
        std::vector<char*> command(argv + 2, argv + argc);
        command.push_back(nullptr);
        const Sample s = RunOnce(display, command);
        std::printf("window %dx%d mapped %.2f ms, drawn %.2f ms, exited %.2f ms after close, peak "
                    "%.1f MiB\n",
                    s.width, s.height, s.mappedMs, s.drawnMs, s.exitedMs, s.peakMiB);
        return 0;
    }

    if (argc < 6 || std::strcmp(argv[3], "--") != 0) {
        std::fprintf(stderr,
                     "usage: %s [--title TITLE] RUNS WARMUP -- A [ARGS] -- B [ARGS] [-- C "
                     "[ARGS]...] | --once "
                     "PROGRAM\n",
                     argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const int warmup = std::atoi(argv[2]);
    std::vector<std::vector<char*>> commands;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            commands.emplace_back();
        } else {
            commands.back().push_back(argv[i]);
        }
    }
    if (commands.size() < 2 ||
        std::any_of(commands.begin(), commands.end(), [](const auto& c) { return c.empty(); })) {
        Fail("a program and at least one floor are needed");
    }
    for (auto& command : commands) {
        command.push_back(nullptr);
    }

    const std::size_t n = commands.size();
    std::vector<std::vector<double>> mapped(n), drawn(n), exited(n), peak(n);
    for (int i = 0; i < warmup + runs; ++i) {
        for (std::size_t p = 0; p < n; ++p) {
            // Rotate which goes first, so none always follows another.
            const std::size_t k = (p + static_cast<std::size_t>(i)) % n;
            const Sample s = RunOnce(display, commands[k]);
            if (i >= warmup) {
                mapped[k].push_back(s.mappedMs);
                drawn[k].push_back(s.drawnMs);
                exited[k].push_back(s.exitedMs);
                peak[k].push_back(s.peakMiB);
            }
        }
    }

    // A program run by another (`wine PROGRAM.exe`) is named for the program.
    const auto name = [](const std::vector<char*>& command) {
        std::string path = command[0];
        if (path.substr(path.rfind('/') + 1) == "wine" && command.size() > 2) {
            path = command[1];
        }
        return path.substr(path.rfind('/') + 1);
    };
    std::printf("medians of %d runs in turn after %d warm-up runs each\n\n", runs, warmup);
    std::vector<int> widths;
    for (const auto& command : commands) {
        widths.push_back(std::max(10, int(name(command).size())));
    }
    std::printf("| %-26s |", "");
    for (std::size_t k = 0; k < n; ++k) {
        std::printf(" %*s |", widths[k], name(commands[k]).c_str());
    }
    for (std::size_t k = 1; k < n; ++k) {
        std::printf(" ratio to %s |", name(commands[k]).c_str());
    }
    std::printf("\n|%s|", std::string(28, '-').c_str());
    for (std::size_t k = 0; k < n; ++k) {
        std::printf("%s:|", std::string(std::size_t(widths[k]) + 1, '-').c_str());
    }
    for (std::size_t k = 1; k < n; ++k) {
        std::printf("%s:|", std::string(10 + name(commands[k]).size(), '-').c_str());
    }
    std::printf("\n");
    const auto row = [&](const char* what, const std::vector<std::vector<double>>& v,
                         const char* unit) {
        std::printf("| %-26s |", (std::string(what) + unit).c_str());
        for (std::size_t k = 0; k < n; ++k) {
            std::printf(" %*.2f |", widths[k], Median(v[k]));
        }
        for (std::size_t k = 1; k < n; ++k) {
            std::printf(" %*.3f |", int(9 + name(commands[k]).size()), Median(v[0]) / Median(v[k]));
        }
        std::printf("\n");
    };
    row("start to window mapped", mapped, " (ms)");
    row("start to window drawn", drawn, " (ms)");
    row("window closed to exit", exited, " (ms)");
    row("peak memory", peak, " (MiB)");
    XCloseDisplay(display);
    return 0;
}
