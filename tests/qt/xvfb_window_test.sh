#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT
# Starts the real program in a real X server, looks at its window, saves a
# screenshot, closes it as a window manager would, and expects exit code 0.
#   xvfb_window_test.sh PROGRAM PROBE SCREENSHOT
set -euo pipefail
program=$1 probe=$2 screenshot=$3
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=tests/start_xvfb.sh
. "$(dirname "$0")/../start_xvfb.sh"
start_xvfb "$work"
pids+=("$xvfb_pid")

env -u QT_QPA_PLATFORM LANG=ru_RU.UTF-8 LC_ALL= "$program" 2>"$work/program.log" &
app=$!
pids+=("$app")

# Wait for the window, but not for a program that has already ended: then
# show why.
found=""
for _ in $(seq 100); do
    if found=$("$probe" wait "Расчёт трансформатора питания" 0.2 2>/dev/null); then
        break
    fi
    if ! kill -0 "$app" 2>/dev/null; then
        status=0
        wait "$app" || status=$?
        echo "the program ended with exit code $status before its window appeared:"
        cat "$work/program.log"
        exit 1
    fi
done
if [ -z "$found" ]; then
    echo "no window appeared within 20 s; the program's messages:"
    cat "$work/program.log"
    exit 1
fi
read -r id width height fixed <<<"$found"
echo "window $id: ${width}x$height, fixed size: $fixed"
# The written client area is 4455 × 4575 twips, 297 × 305 pixels at 15 twips a
# pixel; the window may be enlarged uniformly so that the captions fit.
[ "$fixed" = 1 ] || { echo "the window can be resized"; exit 1; }
[ "$width" -ge 297 ] && [ "$height" -ge 305 ] || { echo "window too small"; exit 1; }
ratio_ok=$(awk -v w="$width" -v h="$height" 'BEGIN { d = w / 4455 * 4575 - h; print (d < 2 && d > -2) }')
[ "$ratio_ok" = 1 ] || { echo "window proportions differ from 4455:4575"; exit 1; }

sleep 0.3 # let the first paint land
import -window "$id" "$screenshot"
echo "screenshot: $screenshot"

"$probe" close "$id"
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
if kill -0 "$app" 2>/dev/null; then
    echo "the program did not end after its window was closed"
    exit 1
fi
status=0
wait "$app" || status=$?
cat "$work/program.log"
[ "$status" -eq 0 ] || { echo "exit code $status"; exit 1; }
echo "closed, exit code 0"
