# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT

# Tests that need something from outside (GoogleTest, an X server, Debian's
# checkers, ...) are built where it was found, and otherwise registered as
# skipped, naming what is missing, so that a plain build runs what it can and
# never counts a missing tool as a pass. tests/helpers checks these helpers.
include(FeatureSummary)

# Registers NAME as a skipped test and lists it as a disabled feature.
function(trafocalc_skip_test name missing)
    list(JOIN missing ", " names)
    add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "skipped: needs ${names}")
    # The label puts what is missing in CTest's closing summary too.
    set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "^skipped: needs "
        LABELS "skipped for want of ${names}")
    add_feature_info(${name} FALSE "test skipped: needs ${names}")
endfunction()

# Adds a test run by COMMAND if every program in PROGRAMS is found (on PATH or
# in /usr/libexec) and every variable named in REQUIRES is true; REQUIRES takes
# pairs of a variable and what to install for it. A COMMAND that starts with
# one of PROGRAMS by name runs the program found: the caller's own variable
# would be expanded before this function looks, and empty on a first configure.
#   trafocalc_add_tool_test(NAME name [PROGRAMS ...] [REQUIRES var what ...]
#                           COMMAND ... [ENVIRONMENT ...])
function(trafocalc_add_tool_test)
    cmake_parse_arguments(ARG "" "NAME" "PROGRAMS;REQUIRES;COMMAND;ENVIRONMENT" ${ARGN})
    set(missing)
    foreach(program IN LISTS ARG_PROGRAMS)
        string(MAKE_C_IDENTIFIER "TRAFOCALC_TOOL_${program}" var)
        find_program(${var} ${program} PATHS /usr/libexec /usr/lib/at-spi2-core)
        if(NOT ${var})
            list(APPEND missing ${program})
        endif()
    endforeach()
    set(uses ${ARG_PROGRAMS})
    while(ARG_REQUIRES)
        list(POP_FRONT ARG_REQUIRES var what)
        list(APPEND uses "${what}")
        if(NOT ${var})
            list(APPEND missing "${what}")
        endif()
    endwhile()
    if(missing)
        trafocalc_skip_test(${ARG_NAME} "${missing}")
        return()
    endif()
    list(GET ARG_COMMAND 0 first)
    if(first IN_LIST ARG_PROGRAMS)
        string(MAKE_C_IDENTIFIER "TRAFOCALC_TOOL_${first}" var)
        list(POP_FRONT ARG_COMMAND)
        list(PREPEND ARG_COMMAND ${${var}})
    endif()
    add_test(NAME ${ARG_NAME} COMMAND ${ARG_COMMAND})
    if(ARG_ENVIRONMENT)
        set_tests_properties(${ARG_NAME} PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
    endif()
    list(JOIN uses ", " uses)
    add_feature_info(${ARG_NAME} TRUE "test with ${uses}")
endfunction()
