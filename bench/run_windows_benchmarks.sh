#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT
# Builds the Windows program's start-up benchmark and prints its table: the
# real window against a floor of plain controls, in one process under Wine in
# Xvfb, in turn, after warm-up rounds.
#   bench/run_windows_benchmarks.sh [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset windows-tests >/dev/null
cmake --build --preset windows-tests --target win32_startup_benchmark >/dev/null
exec tests/windows/window_test.sh build/windows-tests/bench/win32_startup_benchmark.exe \
    "${1:-100}"
