#!/bin/sh
# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT
# Makes a Wine prefix for the tests (once) and starts its wineserver and
# services, so that the tests' own Wine processes start warm and leave nothing
# behind on CTest's output.
#   wine_prefix.sh PREFIX        make and start
#   wine_prefix.sh PREFIX stop   stop its wineserver and everything in it
set -eu
export WINEPREFIX="$1" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
log="$1.log"
if [ "${2:-}" = stop ]; then
    wineserver -k 2>/dev/null || true
    exit 0
fi
mkdir -p "$1"
# Gone 60 s after its last program; no test can leave it running for ever.
wineserver -p60 >/dev/null 2>&1 </dev/null
if [ ! -f "$1/system.reg" ]; then
    # No mono or gecko: nothing here is .NET or HTML, and neither may download.
    env -u DISPLAY -u WAYLAND_DISPLAY wineboot -i >"$log" 2>&1 </dev/null ||
        { cat "$log"; exit 1; }
fi
env -u DISPLAY -u WAYLAND_DISPLAY wineboot >>"$log" 2>&1 </dev/null || { cat "$log"; exit 1; }
echo "Wine prefix $1 ready"
