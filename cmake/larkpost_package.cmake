# The Debian package scripts/package makes (cpack -G DEB): what cmake --install
# puts in place, under /usr. Its dependencies are read off the shared libraries
# the programs link (dpkg-shlibdeps), and the one Qt loads at run time instead:
# the SVG image plugin, which draws the buttons and the icon.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME larkpost)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Larkpost developers")
set(CPACK_PACKAGE_CONTACT "The Larkpost developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "offline mail reader for QWK packets")
set(CPACK_PACKAGE_DESCRIPTION
    "Larkpost reads the mail a bulletin-board system packs into a QWK packet,\n\
shows personal mail, mail to all and whole conferences, and packs the replies\n\
written with quoting, word wrap and taglines into a REP packet for upload.\n\
larkpost-inspect prints what Larkpost finds in a packet or message file.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The programs without their debugging information.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION mail)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so the library scan does not see them: the SVG icon
# plugin, and libarchive for packets that are no plain ZIP.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, libarchive13")
include(CPack)
