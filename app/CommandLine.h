/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#pragma once

#include <optional>

namespace trafocalc {

// The program's own options, read before Qt starts so that --help and
// --version work with no display at all. Qt's options (-platform, -style, ...)
// are let through for QApplication. Returns the exit status when the program
// is to end without a window: 0 after the help or the version, 2 after a
// wrong argument (one line on standard error). Returns nothing to go on.
std::optional<int> HandleCommandLine(int argc, char* argv[]);

} // namespace trafocalc
