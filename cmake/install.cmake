# Linux: what `cmake --install` puts under the prefix (DESTDIR honoured),
# and the Debian package CPack makes of it (`cpack -G DEB`).
include(GNUInstallDirs)

# The manual page carries the version; installed compressed, as Debian has
# it.
configure_file(dist/linux/dezivoz.1.in ${CMAKE_BINARY_DIR}/dezivoz.1 @ONLY)
find_program(GZIP gzip REQUIRED)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/dezivoz.1.gz ${CMAKE_BINARY_DIR}/changelog.gz
  COMMAND ${GZIP} -9nc ${CMAKE_BINARY_DIR}/dezivoz.1 > ${CMAKE_BINARY_DIR}/dezivoz.1.gz
  COMMAND ${GZIP} -9nc ${CMAKE_SOURCE_DIR}/dist/debian/changelog > ${CMAKE_BINARY_DIR}/changelog.gz
  DEPENDS ${CMAKE_BINARY_DIR}/dezivoz.1 dist/debian/changelog
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  VERBATIM)
add_custom_target(dezivoz_docs ALL
  DEPENDS ${CMAKE_BINARY_DIR}/dezivoz.1.gz ${CMAKE_BINARY_DIR}/changelog.gz)

install(TARGETS dezivoz RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES dist/linux/dezivoz.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES dist/linux/com.example.dezivoz.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES dist/linux/dezivoz.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The same drawing as the window's icon, at the theme's usual sizes, for
# desktops that take no SVG.
add_executable(make-ico tools/make-ico.cc src/window/icon.cc)
target_include_directories(make-ico PRIVATE src)
set(dezivoz_icon_sizes 16 24 32 48 64 128 256)
set(dezivoz_pngs)
foreach(size ${dezivoz_icon_sizes})
  set(png ${CMAKE_BINARY_DIR}/icons/${size}/dezivoz.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}
    COMMAND make-ico --png ${size} ${png}
    DEPENDS make-ico VERBATIM)
  list(APPEND dezivoz_pngs ${png})
  install(FILES ${png}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(dezivoz_icons ALL DEPENDS ${dezivoz_pngs})
install(FILES ${CMAKE_BINARY_DIR}/dezivoz.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md dist/debian/copyright ${CMAKE_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/dezivoz)
# What the README shows and links to, where its links lead.
install(FILES docs/ARCHITECTURE.md docs/linux-window.png docs/windows-window.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/dezivoz/docs)

set(CPACK_PACKAGE_NAME dezivoz)
set(CPACK_PACKAGE_VENDOR "The Dezivoz developers")
set(CPACK_PACKAGE_CONTACT "The Dezivoz developers <dezivoz@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "write a Favorites folder of Internet Shortcuts as one page of links")
set(CPACK_PACKAGE_DESCRIPTION
    "Dezivoz walks a Favorites folder, the tree of Internet Shortcut files\n\
(.url) that Windows browsers keep, reads the address out of every shortcut\n\
and writes one HTML page of numbered links, or a bookmark file that Firefox\n\
and Chromium import with the folders of the tree. The folder is only ever\n\
read. It runs in a small window, or headless from the command line.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Every click on a label hands an address to the desktop's opener.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "http://www.example.com")
set(CPACK_GENERATOR DEB)
include(CPack)
