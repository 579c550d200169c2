# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT
# Sourced by the tests that run Windows programs with a display.
#   start_wine DIR   makes a Wine prefix of its own in DIR/prefix, with Wine's
#                    fonts where its programs look for them, and starts its
#                    wineserver; logs to DIR/wine.log. `quiet CMD` runs a
#                    command into that log, and shows the log if it fails.
# shellcheck source=tests/windows/wine_boot.sh
. "$(dirname "${BASH_SOURCE[0]}")/wine_boot.sh"
quiet() { "$@" >>"$wine_log" 2>&1 </dev/null || { cat "$wine_log"; exit 1; }; }
start_wine() {
    export WINEPREFIX="$1/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    wine_log="$1/wine.log"
    wine_boot "$WINEPREFIX" "$wine_log" 10 || exit 1
    # Tahoma, and Marlett for the caption buttons: Debian's Wine does not
    # find its own fonts package.
    cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
    # A program that crashes ends at once with its backtrace, rather than
    # wait for someone to close Wine's crash dialog until the test times out.
    quiet wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f
}
