# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT

# The one clock of every artefact, so that the same source builds the same
# bytes (SOURCE_DATE_EPOCH, as the Reproducible Builds project defines it):
# the SOURCE_DATE_EPOCH given, else the last commit's time, else, for a source
# tree without its history (a tarball), the fixed date below. Sets
# TRAFOCALC_SOURCE_DATE_EPOCH, and SOURCE_DATE_EPOCH in CMake's environment;
# the MinGW links, the zip and cpack take it from there.
set(fixed_date 1767225600) # 2026-01-01 00:00:00 UTC
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(epoch $ENV{SOURCE_DATE_EPOCH})
    set(from "SOURCE_DATE_EPOCH")
else()
    set(epoch "")
    find_package(Git QUIET)
    if(GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
        execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
            OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} rev-parse
                --absolute-git-dir
            OUTPUT_VARIABLE git_dir OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        # A new commit configures again, and so takes its time.
        if(EXISTS ${git_dir}/logs/HEAD)
            set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${git_dir}/logs/HEAD)
        endif()
        set(from "the last commit")
    endif()
    if(NOT epoch MATCHES "^[0-9]+$")
        set(epoch ${fixed_date})
        set(from "no history: the fixed date")
    endif()
endif()
if(NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH must be seconds since 1970, not \"${epoch}\"")
endif()
set(ENV{SOURCE_DATE_EPOCH} ${epoch})
set(TRAFOCALC_SOURCE_DATE_EPOCH ${epoch})
# string(TIMESTAMP) reads SOURCE_DATE_EPOCH instead of the clock.
string(TIMESTAMP date "%Y-%m-%d %H:%M:%S UTC" UTC)
message(STATUS "Time stamps: ${date} (${from})")
