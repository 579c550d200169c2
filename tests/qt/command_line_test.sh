#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT
# The command line, with no display at all: --help and --version print and
# exit 0; a wrong argument is one line on standard error and exit code 2; Qt's
# own options reach Qt.
#   command_line_test.sh PROGRAM VERSION
set -euo pipefail
program=$1 version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*"
    exit 1
}

# run NAME EXPECTED_STATUS ARGS...: runs the program with no display.
run() {
    local name=$1 expected=$2
    shift 2
    local status=0
    (ulimit -c 0 && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LANG=C.UTF-8 \
        timeout 10 "$program" "$@" >"$work/out" 2>"$work/err") || status=$?
    [ "$status" -eq "$expected" ] ||
        fail "$name: exit code $status, expected $expected; stderr: $(cat "$work/err")"
}

# Exact bytes: $(...) would drop a missing final newline unnoticed.
printf 'trafocalc %s\n' "$version" >"$work/expected"
for option in --version -v; do
    run "$option" 0 "$option"
    cmp -s "$work/out" "$work/expected" ||
        fail "$option printed: $(od -c "$work/out" | head -n 3)"
    [ ! -s "$work/err" ] || fail "$option wrote to standard error: $(cat "$work/err")"
done
echo "--version: $(cat "$work/out")"

for option in --help -h; do
    run "$option" 0 "$option"
    [ ! -s "$work/err" ] || fail "$option wrote to standard error: $(cat "$work/err")"
    # Russian, Qt's parts included; the option names as they are.
    for text in "Использование:" "Параметры:" "--help" "--version" "Расчёт трансформатора питания"; do
        grep -qF -- "$text" "$work/out" || fail "$option: no '$text' in: $(cat "$work/out")"
    done
    [ "$(tail -c 1 "$work/out" | od -An -tx1 | tr -d ' ')" = 0a ] ||
        fail "$option: the last line has no newline"
done
echo "--help:"
cat "$work/out"

# Wrong arguments: the line names what was wrong and points at --help.
while IFS='|' read -r name shown args; do
    read -ra argv <<<"$args"
    run "$name" 2 "${argv[@]}"
    [ ! -s "$work/out" ] || fail "$name wrote to standard output"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$name: expected one line, got: $(cat "$work/err")"
    grep -qF -- "$shown" "$work/err" || fail "$name: does not name '$shown': $(cat "$work/err")"
    grep -qF -- "--help" "$work/err" || fail "$name: does not point at --help"
    echo "$name: $(cat "$work/err")"
done <<'CASES'
unknown long option|--bogus|--bogus
unknown short option|-x|-x
unknown option with a value|--bogus=3|--bogus=3
unknown option after a known one|--frobnicate|-reverse --frobnicate
a stray argument|file.txt|file.txt
Qt option without its value|platform|-platform
CASES

# Qt's options are Qt's: an unknown platform named on the command line is
# reported by Qt; a real one with a style and a direction starts the window.
run "-platform no-such-platform" 1 -platform no-such-platform
grep -qF 'no-such-platform' "$work/err" || fail "-platform not passed to Qt: $(cat "$work/err")"
status=0
(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 3 "$program" \
    -platform offscreen -style fusion -reverse >"$work/out" 2>"$work/err") || status=$?
[ "$status" -eq 124 ] || fail "with Qt's options the program ended with $status: $(cat "$work/err")"
echo "Qt's options: -platform offscreen -style fusion -reverse start the window"
