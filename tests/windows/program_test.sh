#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT
# Runs the real trafocalc.exe under Wine in Xvfb, in a Wine prefix of its own,
# in a Russian and an English user locale at 96 and 144 dpi. For each, a probe
# in another process checks the window, every list and selection, the keys and
# the focus; a screenshot of the window is kept.
#   program_test.sh EXE PROBE SCREENSHOT_DIR
set -euo pipefail
exe=$1 probe=$2 shots=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
pids=()
cleanup() {
    wineserver -k 2>/dev/null || true
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$shots"

# The locales the Windows user picks, compiled here so that the machine's own
# need not include them: Wine takes the user locale from the environment.
mkdir -p "$work/locale"
for locale in ru_RU en_US; do
    localedef -i "$locale" -f UTF-8 "$work/locale/$locale.UTF-8" 2>>"$work/localedef.log" ||
        { cat "$work/localedef.log"; exit 1; }
done

# shellcheck source=tests/start_xvfb.sh
. "$here/../start_xvfb.sh"
start_xvfb "$work"
pids+=("$xvfb_pid")

# shellcheck source=tests/windows/start_wine.sh
. "$here/start_wine.sh"
start_wine "$work"
# One virtual desktop, so that Wine draws the window's frame and the probe
# shares the window's desktop.
quiet wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f
quiet wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 640x600 /f
wineserver -k # the desktop as set, from the next program on
wineserver -p10 >/dev/null 2>&1 </dev/null

windows_path() { echo "Z:${1//\//\\}"; }
wine "$probe" version "$(windows_path "$exe")" </dev/null 2>>"$work/wine.log"

status=0
for case in "ru_RU 96 ," "en_US 96 ." "ru_RU 144 ," "en_US 144 ."; do
    read -r locale dpi separator <<<"$case"
    echo "=== $locale at $dpi dpi"
    # Every Wine program writes its locale into the prefix's user settings,
    # which the others then read: all of them run in the case's locale.
    export LOCPATH="$work/locale" LANG="$locale.UTF-8" LC_ALL=""
    quiet wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f
    wine "$exe" >"$work/program.log" 2>&1 </dev/null &
    app=$!
    pids+=("$app")
    if ! rect=$(wine "$probe" wait </dev/null 2>>"$work/wine.log"); then
        echo "$rect"
        cat "$work/program.log"
        exit 1
    fi
    read -r x y width height <<<"${rect//$'\r'/}"
    sleep 0.5 # the first paint
    import -window root -crop "${width}x$height+$x+$y" "$shots/trafocalc-wine-$locale-$dpi.png"
    echo "window ${width}x$height; screenshot $shots/trafocalc-wine-$locale-$dpi.png"
    wine "$probe" check "$separator" </dev/null 2>>"$work/wine.log" || status=1
    code=0
    wait "$app" || code=$?
    [ "$code" = 0 ] || { echo "FAIL trafocalc.exe ended with exit code $code"; status=1; }
done
# High contrast: the program started in a black scheme and in a white one.
# Windows 7 draws a high-contrast scheme with no visual style, and 8 to 11
# with one in the scheme's colours; Wine keeps its own theme's colours with
# any scheme (the frames' legends black on black), so its theme goes off here.
export LANG=ru_RU.UTF-8
quiet wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f
quiet wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\ThemeManager' \
    /v ThemeActive /d 0 /f
for case in "black 0 255" "white 255 0"; do
    read -r name face text <<<"$case"
    echo "=== high contrast, $name"
    for element in ButtonFace Window Menu; do
        quiet wine reg add 'HKCU\Control Panel\Colors' /v "$element" /d "$face $face $face" /f
    done
    for element in ButtonText WindowText MenuText; do
        quiet wine reg add 'HKCU\Control Panel\Colors' /v "$element" /d "$text $text $text" /f
    done
    wine "$exe" >"$work/program.log" 2>&1 </dev/null &
    app=$!
    pids+=("$app")
    read -r x y width height <<<"$(wine "$probe" wait </dev/null 2>>"$work/wine.log" | tr -d '\r')"
    sleep 0.5
    import -window root -crop "${width}x$height+$x+$y" "$shots/trafocalc-wine-contrast-$name.png"
    wine "$probe" colours </dev/null 2>>"$work/wine.log" || status=1
    wait "$app" || status=1
done
exit "$status"
