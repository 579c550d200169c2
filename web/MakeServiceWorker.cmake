# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT

# Writes SITE/sw.js from TEMPLATE: the list of the site's files to keep offline
# and a cache name made of VERSION and a digest of those files.
#   cmake -DSITE=dir -DVERSION=1.00 -DTEMPLATE=sw.js.in -P MakeServiceWorker.cmake
file(GLOB_RECURSE files LIST_DIRECTORIES FALSE RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(listing "")
set(SITE_FILES "'./'")
foreach(file IN LISTS files)
    file(SHA256 ${SITE}/${file} hash)
    string(APPEND listing "${file} ${hash}\n")
    string(APPEND SITE_FILES ", './${file}'")
endforeach()
string(SHA256 digest "${listing}")
string(SUBSTRING ${digest} 0 16 SITE_DIGEST)
set(TRAFOCALC_VERSION_TEXT ${VERSION})
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
