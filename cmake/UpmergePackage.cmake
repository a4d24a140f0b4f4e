# The Debian package, made by CPack from the install rules (`cpack -G DEB` in a build tree of the
# package preset). dpkg-shlibdeps (dpkg-dev) computes the libraries' packages; the fonts, which
# the program finds by path or through fontconfig at run time, are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME upmerge)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Upmerge developers")
set(CPACK_PACKAGE_CONTACT "Upmerge developers <upmerge-developers@users.noreply.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "number-merge puzzle game")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Launch numbers up an eight by five board: equal touching numbers merge\n\
into their double, and the merges chain on until the board is still.\n\
Daily tasks, achievements, a login calendar, power-ups and tile skins;\n\
played with the mouse or the keys 1 to 5.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libcurl is loaded at the first transfer (engine/CurlOnDemand.cpp), so the shared-library scan
# cannot see it: named here by the package that holds libcurl.so.4.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-core, fonts-noto-cjk, fontconfig, libcurl4 (>= 7.68)")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
