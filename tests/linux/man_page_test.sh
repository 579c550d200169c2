#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT
# The installed (compressed) manual pages render with no warning from groff
# (-ww, as lintian checks them) and list the options. The English page also
# renders on an ASCII terminal (the C locale) with no warning, naming the
# window's captions in English.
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
    # The method's figures, and the warning on the primary wire.
    case "$page" in
    */ru/*) figures=("МЕТОД РАСЧЁТА" "50 Гц" "1,25 Тл" "1,6 Тл" "4 А/мм²" "3 А/мм²" "100 Вт" "6 %"
                     "половины") ;;
    *) figures=(METHOD "50 Hz" "1.25 T" "1.6 T" "4 A/mm²" "3 A/mm²" "100 W" "6 %" "about half") ;;
    esac
    flat=$(tr -s ' \n' ' ' <<<"$rendered")
    for text in "${figures[@]}"; do
        grep -qF -- "$text" <<<"$flat" || { echo "FAIL: $page: the method does not say $text"; exit 1; }
    done
    case "$page" in */ru/*) continue ;; esac
    rendered=$(env -u LC_ALL LANG=C MANWIDTH=80 man --warnings -l "$page" 2>"$err")
    if [ -s "$err" ]; then
        cat "$err"
        echo "FAIL: $page: warnings on an ASCII terminal"
        exit 1
    fi
    for text in "Calculation of a mains power" "Input data:" "Tape" "Plates" "Calculation result:"; do
        grep -qF -- "$text" <<<"$rendered" || { echo "FAIL: $page (C locale) does not say $text"; exit 1; }
    done
    echo "$page: renders cleanly in the C locale too"
done
