# SPDX-License-Identifier: MIT
# A Debian package of the install: `cpack -G DEB` in the build folder.
# The library dependencies come from dpkg-shlibdeps (dpkg-dev); the fonts
# that stand in for the panel's Japanese faces are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrapad)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Kestrapad")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small always-on-top launcher panel")
set(CPACK_PACKAGE_DESCRIPTION "A launcher panel that stays above all windows: five pages of fifteen\nprograms, three Quick buttons, a clock, and the end of the session.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Kestrapad maintainers <maintainers@users.noreply.c-seed-9e9a4e5f.example>")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# The panel's icons are SVG, read by a Qt plugin that dpkg-shlibdeps cannot see;
# the stock dialogs read Qt's Japanese translation, a data file it cannot see either.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, qt6-translations-l10n, fonts-ipafont-gothic | fonts-vlgothic")

# Debian's package documents: the copyright file and the changelog, whose
# entry for this version is dated and numbered by the project, compressed
# without a time stamp as Debian compresses it.
include(GNUInstallDirs)
include(${PROJECT_SOURCE_DIR}/cmake/ReleaseDate.cmake)
set(KESTRAPAD_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/kestrapad)
kestrapad_changelog_date(${KESTRAPAD_RELEASE_DATE} KESTRAPAD_CHANGELOG_DATE)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/changelog.gz
                   COMMAND gzip -9 -n -c ${PROJECT_BINARY_DIR}/packaging/changelog > ${PROJECT_BINARY_DIR}/packaging/changelog.gz
                   DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${PROJECT_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${KESTRAPAD_DOC_DIR})
# What lintian is told to accept, each with its reason.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME kestrapad)

include(CPack)
