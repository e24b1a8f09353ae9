# Installing and packaging: `cmake --install` lays the programs out in bin/ and their data in
# share/fixarium-pro/ ("Application Data", "Documents", "Help"), where the programs look for it;
# the menu entry, the icon and the AppStream metainfo go where the desktop finds them;
# the manual pages (compressed) and fixarium-cli's bash completion where man and bash-completion
# look; the copyright file and the changelog where Debian keeps a package's documents.
# `make package` builds a Debian package of the same layout under /usr.

set(fx_maintainer_default "Fixarium Pro maintainers <fixarium@tesmoor.com.au>")
set(FX_PACKAGE_MAINTAINER "${fx_maintainer_default}"
    CACHE STRING "Maintainer named in the Debian package, its copyright file and its changelog")
# Debian wants a contact address; a build folder configured when the setting had none gets the
# default rather than a package that tools reject.
if(NOT FX_PACKAGE_MAINTAINER MATCHES "<[^<>@ ]+@[^<>@ ]+>$")
    message(STATUS "FX_PACKAGE_MAINTAINER \"${FX_PACKAGE_MAINTAINER}\" has no address: using \"${fx_maintainer_default}\"")
    set_property(CACHE FX_PACKAGE_MAINTAINER PROPERTY VALUE "${fx_maintainer_default}")
endif()
# The date the changelog's entry is signed with; a setting rather than the build's own time, so
# that every build of a release writes the same changelog.
set(FX_RELEASE_DATE "2026-12-13" CACHE STRING "Release date of this version (YYYY-MM-DD)")
set(FX_PACKAGE_NAME "fixarium-pro")
set(FX_INSTALL_PACKAGE_DOC_DIR "${CMAKE_INSTALL_DATADIR}/doc/${FX_PACKAGE_NAME}")

install(TARGETS fixarium fixarium-cli stsconvert RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The build's own files only: the template and catalogue (*.000) and message files (*.TXT), the
# sample companies, the guide and its section index.
install(DIRECTORY "${FX_APPDATA_DIR}" DESTINATION ${FX_INSTALL_DATA_DIR}
    FILES_MATCHING PATTERN "*.000" PATTERN "*.TXT")
install(DIRECTORY "${FX_DOCUMENTS_DIR}" DESTINATION ${FX_INSTALL_DATA_DIR} FILES_MATCHING PATTERN "*.DAT")
install(DIRECTORY "${FX_BIN_DIR}/Help" DESTINATION ${FX_INSTALL_DATA_DIR}
    FILES_MATCHING PATTERN "FixariumUserGuide.pdf" PATTERN "FixariumUserGuide.sections")
list(TRANSFORM FX_MANPAGES APPEND ".gz" OUTPUT_VARIABLE compressed_manpages)
install(FILES ${compressed_manpages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES "${FX_COMPLETION_FILE}" DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES resources/desktop/${FX_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES resources/desktop/${FX_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES resources/desktop/${FX_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The machine-readable copyright file, naming the maintainer of the setting above.
set(copyright_file "${CMAKE_BINARY_DIR}/share/doc/copyright")
configure_file(resources/package/copyright.in "${copyright_file}" @ONLY)
install(FILES "${copyright_file}" DESTINATION ${FX_INSTALL_PACKAGE_DOC_DIR})

# The changelog, written from the release notes of the guide's "What's new" page.
set(notes "${PROJECT_SOURCE_DIR}/docs/guide/whats-new.md")
set(changelog_file "${CMAKE_BINARY_DIR}/share/doc/changelog.gz")
add_custom_command(
    OUTPUT "${changelog_file}"
    COMMAND ${CMAKE_COMMAND} "-DNOTES=${notes}" "-DOUT=${changelog_file}" "-DPACKAGE=${FX_PACKAGE_NAME}"
            "-DVERSION=${PROJECT_VERSION}" "-DMAINTAINER=${FX_PACKAGE_MAINTAINER}" "-DDATE=${FX_RELEASE_DATE}"
            -P "${PROJECT_SOURCE_DIR}/cmake/DebianChangelog.cmake"
    DEPENDS "${notes}" "${PROJECT_SOURCE_DIR}/cmake/DebianChangelog.cmake"
    COMMENT "Writing the changelog from the release notes"
    VERBATIM)
add_custom_target(fx_changelog ALL DEPENDS "${changelog_file}")
install(FILES "${changelog_file}" DESTINATION ${FX_INSTALL_PACKAGE_DOC_DIR})

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "${FX_PACKAGE_NAME}")
set(CPACK_PACKAGE_VENDOR "Tesmoor Software Solutions")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Lines within 80 characters, as Debian's tools show them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Keeps a company's fixed-asset register and depreciates every asset for\n"
    "the books and for tax, with the Australian car limits, luxury car tax\n"
    "thresholds, instant asset write-off thresholds and small business pools\n"
    "of each year. Includes the command-line tool fixarium-cli, the upgrade\n"
    "assistant stsconvert for files of data version 2.4 and a user guide.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${FX_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
# The shared libraries the programs link give their packages (dpkg-shlibdeps); the window
# system plug-ins and the fonts the reports and the guide are laid out with are added by name.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-dejavu-core")
include(CPack)
