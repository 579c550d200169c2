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
# Made and started without a display: nothing here draws.
unset DISPLAY WAYLAND_DISPLAY
# shellcheck source=tests/windows/wine_boot.sh
. "$(dirname "$0")/wine_boot.sh"
log="$1.log"
if [ "${2:-}" = stop ]; then
    wineserver -k 2>/dev/null || true
    exit 0
fi
# Gone 60 s after its last program; no test can leave it running for ever.
wine_boot "$1" "$log" 60 update || exit 1
echo "Wine prefix $1 ready"
