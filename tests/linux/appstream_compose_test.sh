#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT
# What a software centre's catalogue makes of the installed files: appstreamcli
# compose on `cmake --install` output must compose the component with no
# error, with a 64×64 icon (the size catalogues need).
#   appstream_compose_test.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1 app_id=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/root/usr" >/dev/null
appstreamcli compose --no-net --no-color --print-report=full --origin=trafocalc \
    --result-root="$work/out" "$work/root" 2>&1 | tee "$work/report"
if grep -E '^\s*E: |Run failed' "$work/report"; then
    echo "FAIL: compose reported errors"
    exit 1
fi
catalogue=$(find "$work/out" -name 'trafocalc.xml.gz')
[ -n "$catalogue" ] || { echo "FAIL: no catalogue written"; exit 1; }
zcat "$catalogue" >"$work/catalogue.xml"
grep -q "<id>$app_id</id>" "$work/catalogue.xml" || { echo "FAIL: component dropped"; exit 1; }
grep -q '<icon type="cached" width="64" height="64">' "$work/catalogue.xml" ||
    { echo "FAIL: no 64x64 icon in the catalogue"; exit 1; }
icon=$(find "$work/out" -path '*/64x64/*' -name "$app_id.png")
[ -s "$icon" ] || { echo "FAIL: the 64x64 icon was not stored"; exit 1; }
echo "composed $app_id with icons: $(grep -o 'width="[0-9]*"' "$work/catalogue.xml" | tr '\n' ' ')"
