#!/bin/sh
# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT
# Runs a Windows program under Wine in the build's own prefix, made and served
# by the wine_prefix fixture (wine_prefix.sh); CTest's emulator for the
# Windows build.
#   wine_run.sh PREFIX PROGRAM.exe [ARGS...]
# Wine's own helper processes outlive the program and would hold CTest's
# output open: the program's output goes through a file instead.
set -eu
export WINEPREFIX="$1" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
shift
out=$(mktemp)
trap 'rm -f "$out"' EXIT
status=0
wine "$@" >"$out" 2>&1 </dev/null || status=$?
# Wine's note that no 32-bit Wine is installed is not the program's.
grep -v -e 'wine32 is missing' -e 'multiarch needs' -e 'dpkg --add-architecture' \
    -e 'apt-get install wine32' "$out" || true
exit "$status"
