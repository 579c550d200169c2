#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT
# The real program as a screen reader meets it: in a real X server, with a
# private session bus and the accessibility bus it starts, accessibility
# turned on the way desktops do (org.a11y.Status IsEnabled), and the probe
# reading the tree over AT-SPI.
#   accessibility_test.sh PROGRAM PROBE PYTHON
set -euo pipefail
program=$1 probe=$2 python=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
xvfb_pid=""
trap '[ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true; rm -rf "$work"' EXIT

# shellcheck source=tests/start_xvfb.sh
. "$here/../start_xvfb.sh"
start_xvfb "$work"

export program probe python here work
# In a session of its own, so that the bus daemons and the services they start
# can all be ended afterwards, and with their output in a file, which they
# would otherwise keep open.
# shellcheck disable=SC2016
setsid env -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS -u QT_QPA_PLATFORM \
    LANG=ru_RU.UTF-8 LC_ALL= XDG_RUNTIME_DIR="$work" \
    dbus-run-session -- bash -c '
set -euo pipefail
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
    variant:boolean:true >/dev/null
"$program" 2>"$work/program.log" &
app=$!
found=$("$probe" wait "Расчёт трансформатора питания" 20) ||
    { echo "no window; the program said:"; cat "$work/program.log"; exit 1; }
read -r id _ <<<"$found"
"$probe" focus "$id" # as a click would: the key goes to the window
status=0
"$python" "$here/accessibility_probe.py" || status=$?
kill "$app" 2>/dev/null || true
exit "$status"' >"$work/session.log" 2>&1 &
session=$!
status=0
wait "$session" || status=$?
pkill -KILL -s "$session" 2>/dev/null || true
grep -v "^dbus-daemon\[" "$work/session.log" || true
exit "$status"
