#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT
# Builds the release benchmarks and prints their tables:
#   start-up and peak memory of the program against two floors, under a real X
#   server: the same 32 controls as plain Qt widgets with no logic (what the
#   program's own code costs), and a Qt window of the same size with one
#   Cyrillic label (for reference);
#   whole-process start-to-exit with hyperfine;
#   one selection, the window with its load, and the calculation, in process.
#   bench/run_benchmarks.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-40}

cmake --preset bench >/dev/null
cmake --build --preset bench >/dev/null
bin=build/bench

work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
# -noreset: a server that resets when its last client leaves would add its
# own reset to every run.
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1024x768x24 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")"
unset QT_QPA_PLATFORM

# The floor takes the program's window size, as the program works it out from the font.
read -r width height < <("$bin/bench/startup_probe" --once "$bin/qt/trafocalc" |
    sed -n 's/.*window \([0-9]*\)x\([0-9]*\).*/\1 \2/p')

echo "## Start-up and memory ($(nproc) cores, $(uname -r))"
echo
"$bin/bench/startup_probe" "$runs" 5 -- "$bin/qt/trafocalc" \
    -- "$bin/bench/trafocalc_widgets_floor" "$width" "$height" \
    -- "$bin/bench/trafocalc_floor" "$width" "$height"
echo

if command -v hyperfine >/dev/null; then
    echo "## Whole process, start to exit, the window closed 300 ms after its last drawing (hyperfine)"
    echo
    hyperfine -N --warmup 5 --runs "$runs" --export-markdown "$work/hyperfine.md" \
        "$bin/bench/startup_probe --once $bin/qt/trafocalc" \
        "$bin/bench/startup_probe --once $bin/bench/trafocalc_floor $width $height" >/dev/null
    cat "$work/hyperfine.md"
    echo
fi

echo "## In process (offscreen)"
echo
QT_QPA_PLATFORM=offscreen "$bin/bench/selection_benchmark" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true
