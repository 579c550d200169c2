#!/bin/sh
# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT
# The release command, run twice in the source tree: build/release holds the
# exe, the Windows zip, the .deb and the site's archive, SHA256SUMS lists
# exactly those and matches them, and the second run gives the same sums.
#   release_test.sh SOURCE_DIR
set -eu
cd "$1"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
release() {
    ./trafocalc.sh release >"$scratch/log" 2>&1 || {
        cat "$scratch/log"
        echo "FAIL: ./trafocalc.sh release failed"
        exit 1
    }
}
release
failed=0
(cd build/release && sha256sum -c SHA256SUMS) || failed=1
listed=$(sed 's/^[0-9a-f]*  //' build/release/SHA256SUMS | sort | tr '\n' ' ')
present=$(cd build/release && ls | grep -v '^SHA256SUMS$' | sort | tr '\n' ' ')
if [ "$listed" != "$present" ]; then
    echo "FAIL: SHA256SUMS lists $listed; the folder holds $present"
    failed=1
fi
for pattern in '^trafocalc\.exe$' '^trafocalc-.*-windows-x64\.zip$' '^trafocalc_.*_amd64\.deb$' \
    '^trafocalc-.*-site\.tar\.gz$'; do
    if [ "$(printf '%s\n' $listed | grep -c -e "$pattern")" -ne 1 ]; then
        echo "FAIL: not one file like $pattern in the release"
        failed=1
    fi
done
cp build/release/SHA256SUMS "$scratch/first"
release
if ! cmp -s "$scratch/first" build/release/SHA256SUMS; then
    echo "FAIL: a second run gives other sums:"
    diff "$scratch/first" build/release/SHA256SUMS || true
    failed=1
fi
[ "$failed" -ne 0 ] || { echo "the release's sums match its files, and again on a second run:"; cat "$scratch/first"; }
exit "$failed"
