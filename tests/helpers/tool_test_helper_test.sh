#!/bin/sh
# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT
# The test helpers on a scratch project (this folder's CMakeLists.txt): the
# two tests whose program or package is missing are listed by CTest as not
# run, the one that has what it needs passes, and the run succeeds, as the
# README's test command reads it.
#   tool_test_helper_test.sh HELPERS_DIR CMAKE CTEST
set -eu
helpers=$1 cmake=$2 ctest=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$cmake" -S "$helpers" -B "$scratch" >"$scratch/configure.log" 2>&1 || {
    cat "$scratch/configure.log"
    exit 1
}
status=0
"$ctest" --test-dir "$scratch" >"$scratch/ctest.log" 2>&1 || status=$?
cat "$scratch/ctest.log"
failed=0
expect() {
    if ! grep -Eq -e "$1" "$scratch/ctest.log"; then
        echo "FAIL: $2"
        failed=1
    fi
}
expect 'The following tests did not run:' "CTest lists no test as not run"
expect '- needs_a_program_that_cannot_exist \(Skipped\)' "a missing program's test is not listed as skipped"
expect '- needs_a_package_that_is_missing \(Skipped\)' "a missing package's test is not listed as skipped"
expect 'has_what_it_needs \.+ +Passed' "the test that has its program did not pass"
[ "$status" -eq 0 ] || {
    echo "FAIL: ctest exited with $status"
    failed=1
}
[ "$failed" -eq 0 ] && echo "a missing tool's test is not run, and is not counted as passed"
exit "$failed"
