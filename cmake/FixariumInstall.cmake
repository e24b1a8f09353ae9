# Installing and packaging: `cmake --install` lays the programs out in bin/ and their data in
# share/fixarium-pro/ ("Application Data", "Documents", "Help"), where the programs look for it;
# the menu entry, the icon and the AppStream metainfo go where the desktop finds them;
# the manual pages (compressed) and fixarium-cli's bash completion where man and bash-completion
# look.
# `make package` builds a Debian package of the same layout under /usr.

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

set(FX_PACKAGE_MAINTAINER "Fixarium Pro maintainers" CACHE STRING "Maintainer named in the Debian package")
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "fixarium-pro")
set(CPACK_PACKAGE_VENDOR "Tesmoor Software Solutions")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Keeps a company's fixed-asset register and depreciates every asset for the books and for tax, with the Australian car limits, luxury car tax thresholds, instant asset write-off thresholds and small business pools of each year. Includes the command-line tool fixarium-cli and a user guide.")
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
