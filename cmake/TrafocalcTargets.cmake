# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT

# Per-target settings shared by every target of the project.

include(CheckCXXCompilerFlag)
include(CheckPIESupported)
check_pie_supported()

# The hardening a distribution applies, in every build of the project's own:
# position-independent executables, stack protection, control-flow protection,
# read-only relocations bound at start, and checked string and memory calls
# where the optimiser makes them possible.
# WebAssembly has none of these: its sandbox checks memory and calls itself.
set(trafocalc_hardening_flags "")
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT EMSCRIPTEN)
    list(APPEND trafocalc_hardening_flags -fstack-protector-strong)
    foreach(flag -fstack-clash-protection -fcf-protection)
        string(MAKE_C_IDENTIFIER "TRAFOCALC_HAS${flag}" var)
        check_cxx_compiler_flag(${flag} ${var})
        if(${var})
            list(APPEND trafocalc_hardening_flags ${flag})
        endif()
    endforeach()
endif()

# Warnings, the language level, and exact IEEE double arithmetic in the written
# order: no fused multiply-add and no fast-math, so results do not depend on the
# optimisation level, the compiler or -march.
function(trafocalc_target_defaults target)
    target_compile_features(${target} PUBLIC cxx_std_20)
    set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF POSITION_INDEPENDENT_CODE ON)
    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        target_compile_options(${target} PRIVATE
            -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
            -ffp-contract=off -fno-fast-math
            ${trafocalc_hardening_flags})
        if(NOT EMSCRIPTEN)
            target_compile_options(${target} PRIVATE
                "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
        endif()
        if(MINGW)
            # Windows' own: address space layout randomisation with 64-bit
            # entropy and no execution of data; MinGW's stack protector and
            # fortified calls live in libssp.
            target_link_options(${target} PRIVATE LINKER:--dynamicbase,--nxcompat,--high-entropy-va)
            target_link_libraries(${target} PRIVATE ssp)
        elseif(NOT EMSCRIPTEN)
            target_link_options(${target} PRIVATE LINKER:-z,relro,-z,now)
        endif()
        if(TRAFOCALC_WERROR)
            target_compile_options(${target} PRIVATE -Werror)
        endif()
    elseif(MSVC)
        target_compile_options(${target} PRIVATE /W4 /utf-8 /fp:precise)
        if(TRAFOCALC_WERROR)
            target_compile_options(${target} PRIVATE /WX)
        endif()
    endif()
endfunction()

# Adds a test executable and registers it with CTest.
#   trafocalc_add_test([GTEST] NAME name SOURCES ... LIBRARIES ...
#                      [ARGS ...] [ENVIRONMENT ...] [LABELS ...])
# A GoogleTest executable that links GTest::gtest_main is registered test by test.
function(trafocalc_add_test)
    cmake_parse_arguments(ARG "GTEST" "NAME" "SOURCES;LIBRARIES;ARGS;ENVIRONMENT;LABELS" ${ARGN})
    add_executable(${ARG_NAME} ${ARG_SOURCES})
    target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBRARIES})
    trafocalc_target_defaults(${ARG_NAME})
    if(MINGW)
        # MinGW's GCC 12 fails inside (seh_emit_stackalloc) on a test's large
        # frames with stack-clash probes; the programs keep them.
        target_compile_options(${ARG_NAME} PRIVATE -fno-stack-clash-protection)
    endif()
    if(EMSCRIPTEN)
        # Run by node (CMAKE_CROSSCOMPILING_EMULATOR), with the machine's files.
        target_link_options(${ARG_NAME} PRIVATE
            -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1)
    endif()
    # A cross build without its runner (Wine) builds the test and reports it
    # skipped (trafocalc_skip_test, in TrafocalcTestTools.cmake).
    if(TRAFOCALC_TEST_RUNNER_MISSING)
        trafocalc_skip_test(${ARG_NAME} "${TRAFOCALC_TEST_RUNNER_MISSING}")
        return()
    endif()
    # Under Wine each start costs seconds: a Windows test executable is one test.
    if(ARG_GTEST AND NOT (WIN32 AND CMAKE_CROSSCOMPILING))
        # Each case is named after what it shows; the bytes of its parameter
        # would only make the name unreadable.
        gtest_discover_tests(${ARG_NAME} NO_PRETTY_VALUES
            PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}" LABELS "${ARG_LABELS}"
            DISCOVERY_TIMEOUT 60)
    else()
        add_test(NAME ${ARG_NAME} COMMAND ${ARG_NAME} ${ARG_ARGS})
        set_tests_properties(${ARG_NAME} PROPERTIES
            ENVIRONMENT "${ARG_ENVIRONMENT}" LABELS "${ARG_LABELS}")
    endif()
endfunction()

# Compresses a file at build time as distributions ship documentation and
# manual pages (gzip -9n: no name or time stamp, so the result is reproducible)
# and sets `out_var` to the file to install: the compressed one, or the source
# itself where there is no gzip.
#   trafocalc_gzip(out_var SOURCE file OUTPUT file.gz)
function(trafocalc_gzip out_var)
    cmake_parse_arguments(ARG "" "SOURCE;OUTPUT" "" ${ARGN})
    find_program(GZIP_PROGRAM gzip)
    if(NOT GZIP_PROGRAM)
        set(${out_var} ${ARG_SOURCE} PARENT_SCOPE)
        return()
    endif()
    get_filename_component(dir ${ARG_OUTPUT} DIRECTORY)
    add_custom_command(OUTPUT ${ARG_OUTPUT}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
        COMMAND ${GZIP_PROGRAM} -9nc ${ARG_SOURCE} > ${ARG_OUTPUT}
        DEPENDS ${ARG_SOURCE}
        COMMENT "Compressing ${ARG_OUTPUT}")
    set(${out_var} ${ARG_OUTPUT} PARENT_SCOPE)
endfunction()

# Writes the Windows resource script: the executable's version data, its icon
# (ICO) and, where given, its application manifest; sets `out_var` to it.
#   trafocalc_windows_resources(out_var ICO MANIFEST)
function(trafocalc_windows_resources out_var ico manifest)
    set(ico_file ${ico})
    set(manifest_resource "")
    if(manifest)
        set(manifest_resource "1 24 \"${manifest}\" // RT_MANIFEST")
    endif()
    configure_file(${PROJECT_SOURCE_DIR}/icon/trafocalc.rc.in
        ${CMAKE_CURRENT_BINARY_DIR}/trafocalc.rc @ONLY)
    set(${out_var} ${CMAKE_CURRENT_BINARY_DIR}/trafocalc.rc PARENT_SCOPE)
endfunction()
