# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT

# Writes SITE/sw.js from TEMPLATE: the site's files to keep offline, each with
# its SHA-256, which the worker checks, and a cache name made of VERSION and a
# digest of them all and of the template, so that a release of the worker
# alone gets a cache of its own too.
#   cmake -DSITE=dir -DVERSION=1.00 -DTEMPLATE=sw.js.in -P MakeServiceWorker.cmake
file(GLOB_RECURSE files LIST_DIRECTORIES FALSE RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js)
list(SORT files)
file(SHA256 ${TEMPLATE} hash)
set(listing "sw.js.in ${hash}\n")
set(SITE_FILES "")
foreach(file IN LISTS files)
    file(SHA256 ${SITE}/${file} hash)
    string(APPEND listing "${file} ${hash}\n")
    if(NOT SITE_FILES STREQUAL "")
        string(APPEND SITE_FILES ",")
    endif()
    string(APPEND SITE_FILES "\n  './${file}': '${hash}'")
endforeach()
string(APPEND SITE_FILES "\n")
string(SHA256 digest "${listing}")
string(SUBSTRING ${digest} 0 16 SITE_DIGEST)
set(TRAFOCALC_VERSION_TEXT ${VERSION})
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
