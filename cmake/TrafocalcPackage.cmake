# A Debian package of the program and its desktop files: `cpack -G DEB` in the
# build folder. Its dependencies come from the linked libraries (dpkg-shlibdeps).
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
set(CPACK_STRIP_FILES ON)
include(CPack)
