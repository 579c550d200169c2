#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT
# The installed (compressed) manual pages render with no warning from groff
# (-ww, as lintian checks them) and list the options.
#   man_page_test.sh PAGE.gz...
set -euo pipefail
err=$(mktemp)
trap 'rm -f "$err"' EXIT
for page in "$@"; do
    rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>"$err")
    if [ -s "$err" ]; then
        cat "$err"
        echo "FAIL: $page: warnings"
        exit 1
    fi
    for text in trafocalc --help --version -platform; do
        grep -qF -- "$text" <<<"$rendered" || { echo "FAIL: $page does not mention $text"; exit 1; }
    done
    echo "$page: renders cleanly, $(wc -l <<<"$rendered") lines"
done
