# `cmake --install` and the Debian package (cpack -G DEB): the game, its assets, the desktop
# entry, the icon and the AppStream metadata under the usual prefixes.
set(rm_app_id io.github.roostmere.Roostmere)
install(TARGETS roostmere RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/roostmere/assets)
install(FILES ${PROJECT_SOURCE_DIR}/dist/linux/${rm_app_id}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/dist/linux/${rm_app_id}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/web/icons/icon.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${rm_app_id}.svg)
install(FILES ${PROJECT_SOURCE_DIR}/web/icons/icon-512.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/512x512/apps RENAME ${rm_app_id}.png)

set(CPACK_PACKAGE_NAME roostmere)
set(CPACK_PACKAGE_VENDOR "Roostmere")
set(CPACK_PACKAGE_CONTACT "Roostmere <roostmere@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Sort the birds onto their branches: a calm puzzle game")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries from what the program links; the fonts it reads by path.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-comfortaa, fonts-dejavu-core")
include(CPack)
