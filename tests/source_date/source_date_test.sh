#!/bin/sh
# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT
# The one clock (cmake/TrafocalcSourceDate.cmake) in a scratch repository:
# a build takes the last commit's time, and takes the next commit's when one
# is made after it, with no configure asked for; a copy without history
# (git archive) takes the fixed date, never the machine's clock; and
# SOURCE_DATE_EPOCH, when set, wins.
#   source_date_test.sh SOURCE CMAKE
set -eu
source=$1 cmake=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
unset SOURCE_DATE_EPOCH
repo=$scratch/repo
mkdir -p "$repo/cmake" "$scratch/archive"
cp "$source/tests/source_date/CMakeLists.txt" "$repo/"
cp "$source/cmake/TrafocalcSourceDate.cmake" "$repo/cmake/"
commit() {
    GIT_COMMITTER_DATE="@$1 +0000" GIT_AUTHOR_DATE="@$1 +0000" git -C "$repo" \
        -c user.name=trafocalc -c user.email=trafocalc@invalid commit -q --allow-empty -m "at $1"
}
git -C "$repo" init -q
git -C "$repo" add .
commit 1700000000

failed=0
expect() { # what, file, value
    found=$(cat "$2")
    if [ "$found" = "$3" ]; then
        echo "PASS  $1: $found"
    else
        echo "FAIL  $1: $found, not $3"
        failed=1
    fi
}
"$cmake" -S "$repo" -B "$scratch/build" -G Ninja >/dev/null
expect "the last commit's time" "$scratch/build/epoch" 1700000000
commit 1700086400
"$cmake" --build "$scratch/build" >/dev/null
expect "after a new commit, the build takes its time" "$scratch/build/epoch" 1700086400
git -C "$repo" archive HEAD | tar -x -C "$scratch/archive"
"$cmake" -S "$scratch/archive" -B "$scratch/archived" -G Ninja >/dev/null
expect "a copy without history takes the fixed date" "$scratch/archived/epoch" 1767225600
SOURCE_DATE_EPOCH=1600000000 "$cmake" -S "$scratch/archive" -B "$scratch/given" -G Ninja >/dev/null
expect "SOURCE_DATE_EPOCH wins" "$scratch/given/epoch" 1600000000
exit "$failed"
