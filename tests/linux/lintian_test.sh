#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT
# Debian's own checkers on the package: lintian shows no error or warning, and
# in an optimised build no hardening tag even when pedantic; hardening-check
# finds PIE, stack protection, read-only relocations and immediate binding
# (and fortified functions in an optimised build).
#   lintian_test.sh BUILD_DIR BUILD_TYPE COMPILER_ID
set -euo pipefail
build=$1 build_type=$2 compiler=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

deb=$("$(dirname "$0")/make_package.sh" "$build" "$work/out")

# lintian warns that it runs as root; its findings are the lines with a tag.
lintian "$deb" 2>/dev/null | tee "$work/lintian" || true
if grep -E '^[EW]: ' "$work/lintian"; then
    echo "lintian reports errors or warnings"
    exit 1
fi
echo "lintian: no error or warning"

optimised=1
case "$build_type" in Release | RelWithDebInfo | MinSizeRel) ;; *) optimised=0 ;; esac
# clang cannot use glibc's checked printf family (it lacks __va_arg_pack), and
# finds no other call here whose buffer size it knows: its builds have fortify
# on but no checked call to show for it.
fortified=$optimised
[ "$compiler" != Clang ] || fortified=0
if [ "$optimised" = 1 ]; then
    lintian -I --pedantic "$deb" 2>/dev/null | tee "$work/pedantic" || true
    grep 'hardening-' "$work/pedantic" >"$work/hardening" || true
    [ "$fortified" = 1 ] || sed -i '/hardening-no-fortify-functions/d' "$work/hardening"
    if [ -s "$work/hardening" ]; then
        echo "lintian reports missing hardening"
        exit 1
    fi
    echo "lintian -I --pedantic: no hardening tag"
fi

dpkg-deb -x "$deb" "$work/root"
# Control-flow protection is compiled in, but the whole program can carry it
# only if the C library's start files do, and Debian 12's do not.
checks=(--nocfprotection)
[ "$fortified" = 1 ] || checks+=(--nofortify)
hardening-check "${checks[@]}" "$work/root/usr/bin/trafocalc"
