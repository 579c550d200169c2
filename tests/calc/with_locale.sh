#!/bin/sh
# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT
# Runs a program with a C library locale compiled here, so that the machine's
# own locales need not include it, named in TRAFOCALC_TEST_LOCALE.
#   with_locale.sh LOCALE PROGRAM [ARGS...]   (LOCALE such as de_DE)
set -eu
locale=$1
shift
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
localedef -i "$locale" -f UTF-8 "$dir/$locale.UTF-8" 2>"$dir/localedef.log" ||
    { cat "$dir/localedef.log"; exit 1; }
status=0
LOCPATH="$dir" TRAFOCALC_TEST_LOCALE="$locale.UTF-8" "$@" || status=$?
exit "$status"
