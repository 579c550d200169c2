/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#pragma once

namespace trafocalc {

// Where DLLs loaded by name come from. The program's own imports come from
// KnownDLLs and WinSxS, but DLLs that Windows' components load later (input
// methods, accessibility) are looked for in the program's folder first, and
// for most users that is Downloads.
class Win32DllSearch final {
public:
    // From now on, DLLs loaded by name come from System32 alone. False where
    // Windows cannot (Windows 7 without KB2533623): the search stays as it was.
    static bool RestrictToSystem32();
};

} // namespace trafocalc
