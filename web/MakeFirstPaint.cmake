# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT

# Writes OUTPUT, first-paint.js, from TEMPLATE with the fit module FIT_MODULE
# in it as hexadecimal, so that the script has it at once, with no request;
# and OUTPUT.sha256, the script's SHA-256 in base64, as the page's CSP names
# the one inline script it allows.
#   cmake -DFIT_MODULE=trafocalc-fit.wasm -DTEMPLATE=first-paint.js.in
#         -DOUTPUT=first-paint.js -P MakeFirstPaint.cmake
file(READ ${FIT_MODULE} TRAFOCALC_FIT_WASM HEX)
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)

# CMake gives a digest only in hexadecimal: three bytes at a time to four
# base64 digits, with '=' for the bytes the last group lacks.
file(SHA256 ${OUTPUT} hex)
set(digits "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
string(LENGTH "${hex}" length)
set(base64 "")
foreach(at RANGE 0 ${length} 6)
    if(at EQUAL length)
        break()
    endif()
    string(SUBSTRING "${hex}" ${at} 6 group)
    string(LENGTH "${group}" have)
    string(APPEND group "000000")
    string(SUBSTRING "${group}" 0 6 group)
    math(EXPR bits "0x${group}")
    foreach(shift 18 12 6 0)
        math(EXPR index "(${bits} >> ${shift}) & 63")
        string(SUBSTRING "${digits}" ${index} 1 digit)
        string(APPEND base64 "${digit}")
    endforeach()
    if(have EQUAL 2)
        string(REGEX REPLACE "..$" "==" base64 "${base64}")
    elseif(have EQUAL 4)
        string(REGEX REPLACE ".$" "=" base64 "${base64}")
    endif()
endforeach()
file(WRITE ${OUTPUT}.sha256 "${base64}")
