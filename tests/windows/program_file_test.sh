#!/bin/sh
# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT
# trafocalc.exe as a Windows user receives it: one file under 1 MB once
# stripped, importing only Windows' own DLLs and only functions that Windows 7
# SP1 has, marked for Windows 7 (6.01), with ASLR (high-entropy) and DEP.
#   program_file_test.sh EXE OBJDUMP STRIP IMPORTS
set -u
exe=$1 objdump=$2 strip=$3 allowed=$4
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failed=0
check() { # name ok detail
    if [ "$2" = 1 ]; then echo "PASS  $1"; else echo "FAIL  $1: $3"; failed=1; fi
}

"$strip" -o "$tmp/trafocalc.exe" "$exe"
size=$(stat -c %s "$tmp/trafocalc.exe")
check "stripped, it is under 1 MB" "$([ "$size" -lt 1048576 ] && echo 1)" "$size bytes"

"$objdump" -p "$exe" >"$tmp/headers"
# DLLs every Windows 10 and 11 has; names compared without case.
extra=$(sed -n 's/^\tDLL Name: //p' "$tmp/headers" | tr 'a-z' 'A-Z' |
    grep -vxE 'ADVAPI32\.DLL|COMCTL32\.DLL|GDI32\.DLL|KERNEL32\.DLL|MSVCRT\.DLL|OLE32\.DLL|OLEAUT32\.DLL|USER32\.DLL')
check "it imports only Windows' own DLLs" "$([ -z "$extra" ] && echo 1)" "$extra"
grep -q 'DLL Name: KERNEL32' "$tmp/headers"
check "the import table was read" "$([ $? = 0 ] && echo 1)" "no KERNEL32 in the headers"

# Every imported function, against the list of those Windows 7 SP1 has.
awk '/DLL Name:/ { dll = toupper($3); next }
     dll && /^\t[0-9a-f]+\t +[0-9]+ +[A-Za-z_]/ { print dll, $3 }' "$tmp/headers" |
    sort -u >"$tmp/imports"
grep -v '^#' "$allowed" | sort -u >"$tmp/allowed"
new=$(comm -23 "$tmp/imports" "$tmp/allowed" | tr '\n' ' ')
check "it imports only functions that Windows 7 SP1 has ($(wc -l <"$tmp/imports") listed)" \
    "$([ -s "$tmp/imports" ] && [ -z "$new" ] && echo 1)" \
    "not in $(basename "$allowed"): ${new:-no import read}"
# Looked up at run time, never imported: Windows 7 has it only with KB2533623.
check "it does not import SetDefaultDllDirectories" \
    "$(grep -q ' SetDefaultDllDirectories$' "$tmp/imports" || echo 1)" "imported"
# Wine gives its version 6 lists to any program whose manifest asks for them;
# Windows registers the classes for the one that also calls this.
check "it registers the common controls 6 (InitCommonControlsEx)" \
    "$(grep -qx 'COMCTL32.DLL InitCommonControlsEx' "$tmp/imports" && echo 1)" "not imported"
for field in MajorSubsystemVersion:6 MinorSubsystemVersion:1 MajorOSystemVersion:6 \
    MinorOSystemVersion:1; do
    name=${field%%:*} want=${field#*:}
    got=$(sed -n "s/^$name[[:space:]]*\([0-9]*\).*/\1/p" "$tmp/headers")
    check "$name is $want, for Windows 7" "$([ "$got" = "$want" ] && echo 1)" "${got:-none}"
done

flags=$(sed -n 's/^DllCharacteristics[[:space:]]*\([0-9a-fA-F]*\).*/\1/p' "$tmp/headers")
for bit in 0020:HIGH_ENTROPY_VA 0040:DYNAMIC_BASE 0100:NX_COMPAT; do
    value=${bit%%:*} name=${bit#*:}
    check "DllCharacteristics has $name" \
        "$([ $((0x${flags:-0} & 0x$value)) -ne 0 ] && echo 1)" "0x$flags"
done
exit $failed
