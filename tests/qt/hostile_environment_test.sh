#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT
# The program in environments that go wrong.
#   hostile_environment_test.sh PROGRAM WINDOW_TEST PROBE
set -euo pipefail
program=$1 window_test=$2 probe=$3
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*"
    exit 1
}

# No display: one line saying so and how to get one, exit code 1, no abort
# (which would be 134 and a core dump).
status=0
(ulimit -c 0 && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$program" \
    >"$work/out" 2>"$work/err") || status=$?
[ "$status" -eq 1 ] || fail "no display: exit code $status"
[ ! -s "$work/out" ] || fail "no display: wrote to standard output"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "no display: expected one line, got: $(cat "$work/err")"
grep -q "no display is available" "$work/err" || fail "no display: $(cat "$work/err")"
grep -q "xvfb-run" "$work/err" || fail "no display: does not say how to get a display"
echo "no display: $(cat "$work/err")"

# A display, but a platform plugin Qt cannot load: the summary line, then Qt's
# own messages with the reason (the held warning) and the plugins it has. The
# second is a plugin that is there but breaks: X11's, with no server behind it.
while IFS='|' read -r settings reason; do
    read -ra assignments <<<"$settings"
    status=0
    (ulimit -c 0 && env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY "${assignments[@]}" \
        timeout 20 "$program" >"$work/out" 2>"$work/err") || status=$?
    [ "$status" -eq 1 ] || fail "$reason: exit code $status"
    [ ! -s "$work/out" ] || fail "$reason: wrote to standard output"
    [ "$(head -n1 "$work/err")" = "trafocalc: Qt could not start its window system. Qt says:" ] ||
        fail "no summary line: $(cat "$work/err")"
    grep -qF "$reason" "$work/err" || fail "Qt's reason is missing: $(cat "$work/err")"
    grep -q "Available platform plugins are: .*offscreen" "$work/err" ||
        fail "Qt's list of plugins is missing: $(cat "$work/err")"
    echo "--- $settings:"
    cat "$work/err"
done <<'CASES'
QT_QPA_PLATFORM=no-such-platform|Could not find the Qt platform plugin "no-such-platform"
DISPLAY=:987|could not connect to display :987
CASES

# A home folder that cannot be written, no XDG_RUNTIME_DIR, no D-Bus session
# bus: the window looks exactly as usual, and nothing is written to the home
# folder or as a file to the temporary folder.
mkdir -p "$work/home/.config" "$work/tmp"
chmod -R a-w "$work/home"
(cd "$work/home" && find . -printf '%p %m %s %T@\n' | sort) >"$work/home.before"
cat >"$work/hostile" <<WRAP
#!/bin/sh
exec env -u XDG_RUNTIME_DIR -u DBUS_SESSION_BUS_ADDRESS -u XDG_CONFIG_HOME -u XDG_CACHE_HOME \
    -u XDG_DATA_HOME -u XDG_STATE_HOME HOME="$work/home" TMPDIR="$work/tmp" "$program"
WRAP
chmod +x "$work/hostile"
"$window_test" "$program" "$probe" "$work/usual.png" >/dev/null
"$window_test" "$work/hostile" "$probe" "$work/hostile.png"
(cd "$work/home" && find . -printf '%p %m %s %T@\n' | sort) >"$work/home.after"
diff -u "$work/home.before" "$work/home.after" || fail "the home folder changed"
files=$(find "$work/tmp" -type f)
[ -z "$files" ] || fail "files written: $files"
differing=$(compare -metric AE "$work/usual.png" "$work/hostile.png" null: 2>&1 || true)
[ "$differing" = 0 ] || fail "the window looks different: $differing pixels"
echo "hostile environment: same window, home folder untouched, no file written"
