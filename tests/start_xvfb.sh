# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT
# Sourced by the tests that need an X server.
#   start_xvfb DIR [WxHxD]   starts Xvfb on a free display (the server picks
#                    it and writes its number to DIR/display), with a screen
#                    of 1024x768x24 unless said, exports DISPLAY and sets xvfb_pid
start_xvfb() {
    Xvfb -displayfd 3 -nolisten tcp -screen 0 "${2:-1024x768x24}" 3>"$1/display" 2>"$1/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$1/display" ] && break; sleep 0.05; done
    export DISPLAY=":$(head -n1 "$1/display")"
}
