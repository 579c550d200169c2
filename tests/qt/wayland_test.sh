#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT
# The window suite under a real Wayland compositor: a headless Weston on a
# private runtime folder, with Qt's Wayland platform plugin.
#   wayland_test.sh WINDOW_TESTS
set -euo pipefail
window_tests=$1
runtime=$(mktemp -d)
chmod 700 "$runtime"
weston_pid=""
cleanup() {
    [ -z "$weston_pid" ] || kill "$weston_pid" 2>/dev/null || true
    rm -rf "$runtime"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR=$runtime
weston --backend=headless-backend.so --socket=trafocalc-test --idle-time=0 --no-config \
    >"$runtime/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do [ -S "$runtime/trafocalc-test" ] && break; sleep 0.05; done
[ -S "$runtime/trafocalc-test" ] || { cat "$runtime/weston.log"; exit 1; }

# The headless compositor has no seat, and Qt 6.4's Wayland text input then
# crashes when a list opens its pop-up; a desktop always has a seat, so the
# input method is left out here only. Under LeakSanitizer, Qt's Wayland plugin
# leaves libwayland-client's allocations behind at exit, and is unloaded before
# they could be told apart; leaks are checked on the other platforms.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
WAYLAND_DISPLAY=trafocalc-test QT_QPA_PLATFORM=wayland QT_IM_MODULE=none "$window_tests"
