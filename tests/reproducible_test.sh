#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT
# Builds again what a preset built, from another copy of the source at another
# path and at a later time, and compares the artefacts byte for byte. On a
# difference it names the file, with diffoscope's report where it is installed.
#   reproducible_test.sh SOURCE_DIR PRESET BUILD_DIR TARGETS ARTEFACT...
# TARGETS: the targets to build, comma-separated; ARTEFACT: a file or folder,
# relative to the build folder.
set -euo pipefail
src=$1 preset=$2 first=$3 targets=$4
shift 4
work=$(mktemp -d /tmp/trafocalc-rebuild.XXXXXX)
trap 'rm -rf "$work"' EXIT

# The copy: a clone with the working tree's changes, new files included, so
# that it takes its time stamps from the same commit; without a history, the
# tree as it is.
copy=$work/another/path/trafocalc
if git -C "$src" rev-parse --git-dir >/dev/null 2>&1; then
    git clone -q --no-hardlinks "$src" "$copy"
    git -C "$src" diff HEAD --binary >"$work/changes"
    [ ! -s "$work/changes" ] || git -C "$copy" apply --whitespace=nowarn "$work/changes"
    (cd "$src" && git ls-files -z --others --exclude-standard | tar --null -T - -cf -) |
        tar -C "$copy" -xf -
else
    mkdir -p "$copy"
    tar -C "$src" --exclude=./build -cf - . | tar -C "$copy" -xf -
fi

sleep 1 # a later second, whatever the machine's speed
(cd "$copy" && cmake --preset "$preset" -B "$work/build") >"$work/log" 2>&1 ||
    { cat "$work/log"; exit 1; }
# shellcheck disable=SC2086 # one word a target
cmake --build "$work/build" --target ${targets//,/ } >>"$work/log" 2>&1 ||
    { cat "$work/log"; exit 1; }

status=0
for artefact in "$@"; do
    if diff -r -q "$first/$artefact" "$work/build/$artefact"; then
        echo "same: $artefact"
    else
        status=1
        if command -v diffoscope >/dev/null; then
            diffoscope "$first/$artefact" "$work/build/$artefact" || true
        fi
    fi
done
exit $status
