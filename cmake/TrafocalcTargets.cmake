# Per-target settings shared by every target of the project.

# Warnings, the language level, and exact IEEE double arithmetic in the written
# order: no fused multiply-add and no fast-math, so results do not depend on the
# optimisation level, the compiler or -march.
function(trafocalc_target_defaults target)
    target_compile_features(${target} PUBLIC cxx_std_20)
    set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        target_compile_options(${target} PRIVATE
            -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
            -ffp-contract=off -fno-fast-math)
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
    if(ARG_GTEST)
        gtest_discover_tests(${ARG_NAME}
            PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}" LABELS "${ARG_LABELS}"
            DISCOVERY_TIMEOUT 60)
    else()
        add_test(NAME ${ARG_NAME} COMMAND ${ARG_NAME} ${ARG_ARGS})
        set_tests_properties(${ARG_NAME} PROPERTIES
            ENVIRONMENT "${ARG_ENVIRONMENT}" LABELS "${ARG_LABELS}")
    endif()
endfunction()
