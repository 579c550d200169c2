# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT

# The version text for a table of major and minor numbers.
#   cmake -P version_text_test.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/TrafocalcVersion.cmake)

set(failures 0)
foreach(row "1;0;1.00" "1;5;1.05" "1;50;1.50" "1;9;1.09" "1;10;1.10" "2;12;2.12" "10;99;10.99"
            "0;1;0.01")
    list(GET row 0 major)
    list(GET row 1 minor)
    list(GET row 2 expected)
    trafocalc_version_text(${major} ${minor} text)
    if(text STREQUAL expected)
        message(STATUS "${major}.${minor}: ${text}")
    else()
        message(SEND_ERROR "${major}.${minor}: got ${text}, expected ${expected}")
    endif()
endforeach()
