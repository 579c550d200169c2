#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT
# Makes the Debian package of a build into a folder and prints its path; on
# failure, prints what cpack said.
#   make_package.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$1 out=$2
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out.log" 2>&1 ||
    { cat "$out.log" >&2; exit 1; }
ls "$out"/trafocalc_*.deb
