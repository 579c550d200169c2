# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT

# A Debian package of the program, its manual pages and desktop files:
# `cpack -G DEB` in the build folder, or `./trafocalc.sh package`. Its library
# dependencies come from the linked libraries (dpkg-shlibdeps, which must be
# there: see TrafocalcPackageChecks.cmake).
include(GNUInstallDirs)

# The licence and the change log, where Debian keeps them.
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in
    ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
trafocalc_gzip(changelog SOURCE ${PROJECT_BINARY_DIR}/packaging/changelog
    OUTPUT ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
add_custom_target(trafocalc_changelog ALL DEPENDS ${changelog})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${changelog}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME trafocalc)
set(CPACK_PACKAGE_VERSION ${TRAFOCALC_VERSION_TEXT})
set(CPACK_PACKAGE_VENDOR "trafocalc developers")
set(CPACK_PACKAGE_CONTACT "trafocalc developers <trafocalc@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Calculator of small mains power transformers")
set(CPACK_PACKAGE_DESCRIPTION
    "Computes the turns and wire diameters of both windings and a recommended core\n cross-section for a small mains transformer. Russian interface.")
set(CPACK_PACKAGE_HOMEPAGE_URL ${PROJECT_HOMEPAGE_URL})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own texts (menus, help) in Russian; the Wayland platform plugin.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_STRIP_FILES ON)
set(CPACK_TRAFOCALC_SOURCE_DATE_EPOCH ${TRAFOCALC_SOURCE_DATE_EPOCH})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/TrafocalcPackageChecks.cmake)
include(CPack)
