#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT
# Runs a test program that makes real windows under Wine, in Xvfb with a small
# screen (800×600) and a prefix of its own. TRAFOCALC_WORK_AREA="X, Y, W, H"
# makes the work area a window must stay on smaller than the screen, as a
# taskbar or a panel does, told to Wine as a window manager tells it
# (_NET_WORKAREA on the root window). TRAFOCALC_WINE_UNMANAGED=1 makes Wine
# manage its windows itself, as with no window manager: hiding one then does
# not wait two seconds for a window manager that never answers.
#   window_test.sh EXE [ARGS...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
cleanup() {
    wineserver -k 2>/dev/null || true
    kill "${holder_pid:-}" "${xvfb_pid:-}" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=tests/start_xvfb.sh
. "$here/../start_xvfb.sh"
start_xvfb "$work" 800x600x24
if [ -n "${TRAFOCALC_WORK_AREA:-}" ]; then
    # Xvfb forgets the root's properties once its last client has gone: a
    # client stays connected until the end.
    xprop -root -spy _NET_WORKAREA >/dev/null 2>&1 &
    holder_pid=$!
    sleep 0.2
    xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "$TRAFOCALC_WORK_AREA"
fi
# shellcheck source=tests/windows/start_wine.sh
. "$here/start_wine.sh"
start_wine "$work"
if [ "${TRAFOCALC_WINE_UNMANAGED:-}" = 1 ]; then
    quiet wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f
fi
# Wine's helpers outlive the program and would hold CTest's output open.
status=0
wine "$@" >"$work/out" 2>&1 </dev/null || status=$?
grep -v -e 'wine32 is missing' -e 'multiarch needs' -e 'dpkg --add-architecture' \
    -e 'apt-get install wine32' "$work/out" || true
exit "$status"
