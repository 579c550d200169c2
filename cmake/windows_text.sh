#!/bin/sh
# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT
# Writes a UTF-8 text as Windows' own editors read it, Notepad before
# Windows 10 included: a byte order mark and CRLF line ends.
#   windows_text.sh IN OUT
set -eu
{ printf '\357\273\277'; sed 's/\r$//; s/$/\r/' "$1"; } >"$2"
