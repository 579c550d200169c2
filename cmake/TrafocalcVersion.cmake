# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT

# The version as users read it: the major number, a point, and the minor number
# in two digits padded on the left (1.0 → "1.00", 1.5 → "1.05", 2.12 → "2.12").
function(trafocalc_version_text major minor out_var)
    if(NOT minor MATCHES "^[0-9]+$" OR minor GREATER 99)
        message(FATAL_ERROR "minor version ${minor} does not fit in two digits")
    endif()
    math(EXPR minor "${minor}" OUTPUT_FORMAT DECIMAL) # drops leading zeros
    if(minor LESS 10)
        set(minor "0${minor}")
    endif()
    set(${out_var} "${major}.${minor}" PARENT_SCOPE)
endfunction()
