# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT
# shellcheck shell=sh
# Sourced by the scripts that make a Wine prefix (POSIX sh).
#   wine_boot PREFIX LOG SECONDS [update]
# starts PREFIX's wineserver, kept SECONDS after its last program, and makes
# the prefix if it is new (with `update`, also starts its services), logging
# to LOG. Wine's first start of a prefix has failed once on a busy machine,
# in start.exe ("ShellExecuteEx failed: Internal error"), and not again: the
# half-made prefix then goes and is made once more. Shows LOG if that fails
# too, and returns 1.
wine_boot_once() {
    if [ ! -f "$1/system.reg" ]; then
        # No mono or gecko: nothing here is .NET or HTML, and neither may download.
        wineboot -i >"$2" 2>&1 </dev/null || return 1
    fi
    [ "${3:-}" != update ] || wineboot >>"$2" 2>&1 </dev/null
}
wine_boot() {
    mkdir -p "$1"
    wineserver -p"$3" >/dev/null 2>&1 </dev/null
    wine_boot_once "$1" "$2" "${4:-}" && return 0
    echo "NOTE: Wine's start of the prefix $1 failed; it is made again. Its log:"
    cat "$2"
    wineserver -k 2>/dev/null || true
    rm -rf "$1"
    mkdir -p "$1"
    wineserver -p"$3" >/dev/null 2>&1 </dev/null
    wine_boot_once "$1" "$2" "${4:-}" || { cat "$2"; return 1; }
}
