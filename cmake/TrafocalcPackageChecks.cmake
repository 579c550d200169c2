# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT

# Read by cpack before it packages. The package's member and file times come
# from SOURCE_DATE_EPOCH: the one given to cpack, else the build's.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} ${CPACK_TRAFOCALC_SOURCE_DATE_EPOCH})
endif()

# Without dpkg-shlibdeps CPack would quietly
# make a package with no library dependencies, which installs and then cannot
# start; without `file` it fails with a riddle. Say what is missing instead.
if(CPACK_GENERATOR STREQUAL "DEB")
    foreach(tool dpkg-shlibdeps file)
        find_program(tool_path_${tool} ${tool})
        if(NOT tool_path_${tool})
            message(FATAL_ERROR
                "${tool} is missing, and the package needs it to list the libraries it "
                "depends on. Install dpkg-dev and file (apt install dpkg-dev file), or "
                "run ./trafocalc.sh package.")
        endif()
    endforeach()
endif()
