#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT
# What a blind user hears: the real program in Xvfb with Orca, a real screen
# reader, in Russian, on a private session bus and accessibility bus. Orca
# writes what it would speak to its debug file (no sound device or speech
# server is needed); orca_probe.py presses the keys and judges the speech.
# (Qt's selection interface for lists, added in Qt 6.5, is not needed: the
# window's own accessible interfaces give Orca the values.)
#   orca_test.sh PROGRAM PROBE PYTHON
set -euo pipefail
program=$1 probe=$2 python=$3
here=$(cd "$(dirname "$0")" && pwd)

# Orca refuses to start while another Orca of the same user runs (it asks
# pgrep), as on any maintainer's desktop that uses it: the test runs in a
# process namespace of its own, where no other Orca can be seen. A decoy
# named orca, outside, shows that it holds.
if [ -z "${TRAFOCALC_ORCA_ALONE:-}" ]; then
    isolate=(unshare --pid --fork --mount-proc --kill-child)
    [ "$(id -u)" -eq 0 ] || isolate=(unshare --user --map-root-user --pid --fork --mount-proc --kill-child)
    "${isolate[@]}" true 2>/dev/null || { echo "cannot make a process namespace (unshare)"; exit 1; }
    decoy_dir=$(mktemp -d)
    cp "$(command -v sleep)" "$decoy_dir/orca"
    "$decoy_dir/orca" 600 &
    decoy=$!
    status=0
    TRAFOCALC_ORCA_ALONE=1 "${isolate[@]}" "$0" "$@" || status=$?
    kill "$decoy" 2>/dev/null || true
    rm -rf "$decoy_dir"
    exit "$status"
fi
work=$(mktemp -d)
xvfb_pid=""
trap '[ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true; rm -rf "$work"' EXIT

# Orca speaks Russian only in a Russian C library locale: one of our own, so
# that the machine's locales need not include it.
mkdir -p "$work/home" "$work/locale"
localedef -i ru_RU -f UTF-8 "$work/locale/ru_RU.UTF-8" 2>"$work/localedef.log" ||
    { cat "$work/localedef.log"; exit 1; }

# shellcheck source=tests/start_xvfb.sh
. "$here/../start_xvfb.sh"
start_xvfb "$work"

export program probe python here work
status=0
# As a user starts them: the screen reader first, then the program.
# shellcheck disable=SC2016
setsid env -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS -u QT_QPA_PLATFORM \
    -u LANGUAGE -u LC_ALL -u LC_MESSAGES HOME="$work/home" LOCPATH="$work/locale" \
    LANG=ru_RU.UTF-8 XDG_RUNTIME_DIR="$work" XDG_CONFIG_HOME="$work/home/.config" \
    dbus-run-session -- bash -c '
set -euo pipefail
echo "$PPID" >"$work/session" # the session leader, for the clean-up
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
    variant:boolean:true >/dev/null
# No speech server: Orca logs every utterance before it would send it to one.
# SPEECHD_CMD makes its attempt to start one fail at once, not hang. Orca
# writes its debug file in blocks, so the last words of a step would wait for
# the next; on a terminal it writes every line at once, and script(1) gives
# it one, copying each line to orca.log as it comes.
SPEECHD_CMD=/bin/false script -qfec "orca --debug-file /dev/stdout" "$work/orca.log" \
    >"$work/orca.out" 2>&1 &
"$python" "$here/orca_probe.py" wait-for-orca "$work/orca.log"
"$program" 2>"$work/program.log" &
app=$!
found=$("$probe" wait "Расчёт трансформатора питания" 20) ||
    { echo "no window; the program said:"; cat "$work/program.log"; exit 1; }
read -r id _ <<<"$found"
"$python" "$here/orca_probe.py" wait-for-app "$work/orca.log"
first=$("$python" "$here/orca_probe.py" count "$work/orca.log")
"$probe" focus "$id"
status=0
"$python" "$here/orca_probe.py" listen "$work/orca.log" "$first" || status=$?
kill "$app" 2>/dev/null || true
exit "$status"' >"$work/session.log" 2>&1 </dev/null || status=$?
# In the foreground: Orca does not start in a background job.
session=$(cat "$work/session" 2>/dev/null || true)
[ -z "$session" ] || pkill -KILL -s "$session" 2>/dev/null || true
grep -v "^dbus-daemon\[\|^SpiRegistry" "$work/session.log" || true
if [ "$status" -ne 0 ] && [ -f "$work/orca.log" ]; then
    echo "--- the end of Orca's debug file:"
    tail -n 40 "$work/orca.log"
    echo "--- what Orca wrote:"
    tail -n 20 "$work/orca.out"
    [ -z "${TRAFOCALC_KEEP_ORCA_LOG:-}" ] || cp "$work/orca.log" "$TRAFOCALC_KEEP_ORCA_LOG"
fi
exit "$status"
