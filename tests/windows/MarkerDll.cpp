/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

// A DLL that stands for one planted beside the program: loading it by name
// shows whether the program's folder is searched.
#include <windows.h>

extern "C" __declspec(dllexport) int TrafocalcMarker() {
    return 1;
}
