/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#pragma once

#include <optional>

namespace trafocalc {

struct CommandLineOutcome {
    // Set when the program is to end without a window: 0 after the help or
    // the version, 2 after a wrong argument (one line on standard error).
    std::optional<int> exitStatus;
    // Whether Qt's -platform option names the window system to use.
    bool platformNamed = false;
};

// The program's own options, read before Qt starts so that --help and
// --version work with no display at all. Qt's options (-platform, -style, ...)
// are let through for QApplication.
CommandLineOutcome HandleCommandLine(int argc, char* argv[]);

} // namespace trafocalc
