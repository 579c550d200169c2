#!/bin/sh
# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT
# The zip as a Windows user unpacks it: the program, and its two texts with a
# byte order mark and CRLF line ends, which Notepad on Windows 7 needs to show
# them as lines of Cyrillic.
#   zip_test.sh ZIP
set -u
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failed=0
check() { # name ok detail
    if [ "$2" = 1 ]; then echo "PASS  $1"; else echo "FAIL  $1: $3"; failed=1; fi
}
(cd "$tmp" && cmake -E tar xf "$1")
for name in trafocalc.exe README.txt LICENSE.txt; do
    check "$name is in the zip" "$([ -s "$tmp/$name" ] && echo 1)" "missing"
done
for name in README.txt LICENSE.txt; do
    bom=$(head -c 3 "$tmp/$name" | od -An -tx1 | tr -d ' \n')
    check "$name starts with a byte order mark" "$([ "$bom" = efbbbf ] && echo 1)" "$bom"
    lines=$(wc -l <"$tmp/$name")
    crlf=$(grep -c "$(printf '\r')\$" "$tmp/$name")
    check "$name ends each of its $lines lines with CRLF" \
        "$([ "$lines" -gt 0 ] && [ "$crlf" = "$lines" ] && echo 1)" "$crlf with CR"
done
# The readme tells, in both languages, how to start the unsigned program past
# SmartScreen (8 to 11) and the security warning (7), and how to check its sum.
for phrase in "Выполнить в любом случае" "Run anyway" "предупреждение системы безопасности" \
    "Security Warning" "certutil -hashfile trafocalc.exe SHA256" "SHA256SUMS"; do
    check "README.txt says \"$phrase\"" "$(grep -qF "$phrase" "$tmp/README.txt" && echo 1)" \
        "missing"
done
exit $failed
