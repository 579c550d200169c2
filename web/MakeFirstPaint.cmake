# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT

# Writes OUTPUT, first-paint.js, from TEMPLATE with the fit module FIT_MODULE
# in it as hexadecimal, so that the script has it at once, with no request.
#   cmake -DFIT_MODULE=trafocalc-fit.wasm -DTEMPLATE=first-paint.js.in
#         -DOUTPUT=site/first-paint.js -P MakeFirstPaint.cmake
file(READ ${FIT_MODULE} TRAFOCALC_FIT_WASM HEX)
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
