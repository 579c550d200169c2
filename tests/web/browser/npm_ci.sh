#!/bin/sh
# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT
# Installs the browser tests' JavaScript tools into DIR exactly as SRC's
# lockfile pins them; again only when the lockfile changes.
#   npm_ci.sh SRC DIR
set -eu
src=$1 dir=$2
mkdir -p "$dir"
if cmp -s "$src/package-lock.json" "$dir/installed-lock.json" && [ -d "$dir/node_modules" ]; then
    exit 0
fi
cp "$src/package.json" "$src/package-lock.json" "$dir/"
# No install scripts: nothing downloaded runs, puppeteer-core fetches no browser.
npm ci --prefix "$dir" --ignore-scripts --no-audit --no-fund
cp "$src/package-lock.json" "$dir/installed-lock.json"
