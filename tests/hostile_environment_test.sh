#!/usr/bin/env bash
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

# No display, and no usable platform plugin: one line saying so, exit code 1,
# no abort (which would be 134 and a core dump).
for case in "no display" "unknown platform plugin"; do
    if [ "$case" = "no display" ]; then
        cmd=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program")
    else
        cmd=(env QT_QPA_PLATFORM=no-such-platform "$program")
    fi
    status=0
    (ulimit -c 0 && timeout 20 "${cmd[@]}" >"$work/out" 2>"$work/err") || status=$?
    [ "$status" -eq 1 ] || fail "$case: exit code $status"
    [ ! -s "$work/out" ] || fail "$case: wrote to standard output"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$case: expected one line, got: $(cat "$work/err")"
    grep -q "no display is available" "$work/err" || fail "$case: $(cat "$work/err")"
    grep -q "xvfb-run" "$work/err" || fail "$case: does not say how to get a display"
    echo "$case: $(cat "$work/err")"
done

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
