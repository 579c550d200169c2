#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT
# Compiles the Windows resource script with the MinGW resource compiler and
# checks the version data and the icon it carries.
#   resource_test.sh WINDRES RCFILE ICOFILE
set -euo pipefail
windres=$1 rc=$2 ico=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$windres" --preprocessor=cpp "$rc" -O coff -o "$work/trafocalc.res"
"$windres" --preprocessor=cpp "$rc" -O rc -o "$work/decompiled.rc"

expect() {
    grep -qF -- "$1" "$work/decompiled.rc" || { echo "missing: $1"; cat "$work/decompiled.rc" | grep -v 0x; exit 1; }
}
expect 'FILEVERSION 1, 0, 0, 0'
expect 'PRODUCTVERSION 1, 0, 0, 0'
expect 'VALUE "FileVersion", "1.00"'
expect 'VALUE "ProductVersion", "1.00"'
# "Расчёт трансформатора питания" as UTF-16 code units.
expect 'L"\x0420\x0430\x0441\x0447\x0451\x0442 \x0442\x0440\x0430\x043d\x0441\x0444\x043e\x0440\x043c\x0430\x0442\x043e\x0440\x0430 \x043f\x0438\x0442\x0430\x043d\x0438\x044f"'
expect 'RT_GROUP_ICON'
# The icon at 16, 20, 24, 28, 32, 40, 48, 56, 64 and 256 pixels, each as PNG
# data ("\x89PNG").
[ "$(grep -c '^[0-9]* 3 /\* RT_ICON \*/' "$work/decompiled.rc")" -eq 10 ] || { echo "expected ten icon images"; exit 1; }
[ "$(grep -c '0x474e5089L' "$work/decompiled.rc")" -eq 10 ] || { echo "icon images are not PNG"; exit 1; }
[ -s "$ico" ]
echo "resource script compiles: version 1.0.0.0 / 1.00, ten icon images"
