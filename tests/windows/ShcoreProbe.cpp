/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

// Windows 8.1's way to a window's DPI loads shcore.dll: from System32, never
// the copy planted beside this program (PlantedShcore.cpp, which says 333
// dpi). Prints the DPI and where shcore.dll came from; exits 1 if from here.
#include "Win32Dpi.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain() {
    using trafocalc::Win32Dpi;
    Win32Dpi::Use(Win32Dpi::Functions::Windows81);
    const UINT dpi = Win32Dpi::ForWindow(GetDesktopWindow());
    wchar_t loaded[MAX_PATH] = L"(not loaded)";
    if (const HMODULE shcore = GetModuleHandleW(L"shcore.dll")) {
        GetModuleFileNameW(shcore, loaded, MAX_PATH);
    }
    wchar_t system[MAX_PATH] = L"";
    const UINT length = GetSystemDirectoryW(system, MAX_PATH);
    const bool fromSystem = length > 0 && _wcsnicmp(loaded, system, length) == 0;
    std::wprintf(L"%u dpi; shcore.dll from %ls\n", dpi, loaded);
    return dpi != 333 && fromSystem ? 0 : 1;
}
