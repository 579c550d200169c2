#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT
# Builds the Windows program's start-up benchmarks and prints their tables,
# under Wine in Xvfb: the real window against a floor of plain controls in one
# process, in turn, after warm-up rounds; then trafocalc.exe against the same
# floor as a whole program (win32_floor), from the `wine` command to the
# window mapped and drawn, and their peak memory (startup_probe, which finds
# the window by its title).
#   bench/run_windows_benchmarks.sh [ROUNDS [RUNS]]
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-40}
runs=${2:-20}
cmake --preset windows-tests >/dev/null
cmake --build --preset windows-tests --target win32_startup_benchmark win32_floor \
    trafocalc_win32 >/dev/null
cmake --preset dev >/dev/null
cmake --build --preset dev --target startup_probe >/dev/null
windows=build/windows-tests
in_process=$(tests/windows/window_test.sh "$windows/bench/win32_startup_benchmark.exe" "$rounds")
echo "$in_process"
echo
# The five results the program shows, for the floor to show too.
read -r -a results < <(echo "$in_process" | sed -n 's/^results: //p' | tr -d '\r')

work=$(mktemp -d)
cleanup() {
    wineserver -k 2>/dev/null || true
    kill "${xvfb_pid:-}" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=tests/start_xvfb.sh
. tests/start_xvfb.sh
start_xvfb "$work" 800x600x24
# shellcheck source=tests/windows/start_wine.sh
. tests/windows/start_wine.sh
start_wine "$work"
# start_wine's wineserver stays 10 s after its last program, so each run
# finds it there, as on a desktop that has run a Windows program before.
title=$(sed -n 's/.*Caption = "\(.*\)";/\1/p' form/Form1Layout.h)
probe=build/dev/bench/startup_probe
# The floor as wide as the program's window, whose captions decide its scale.
read -r width _ < <("$probe" --title "$title" --once /usr/bin/wine \
    "$windows/win32/trafocalc.exe" | sed -n 's/^window \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
"$probe" --title "$title" "$runs" 3 -- /usr/bin/wine "$windows/win32/trafocalc.exe" \
    -- /usr/bin/wine "$windows/bench/win32_floor.exe" "$width" "${results[@]}"
