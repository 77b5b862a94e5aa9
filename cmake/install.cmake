# Installing the game the freedesktop way (program on the PATH, menu entry,
# icons, AppStream metainfo) and packing the same files into a Debian package:
#   cmake --install BUILD [--prefix /usr]
#   cpack --config BUILD/CPackConfig.cmake        (scripts/package does both)
# Linux and other freedesktop systems only: a Windows build has none of these.
if(WIN32)
  return()
endif()

include(GNUInstallDirs)

set(BS_VERSION ${PROJECT_VERSION})
# The one application id: the desktop entry's file name, the metainfo's id and
# its launchable. A reserved domain (RFC 2606): the project has none of its own.
set(BS_APP_ID example.battleships.Battleships)

set(BS_DATA ${CMAKE_CURRENT_LIST_DIR}/../data)

install(TARGETS battleships RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${BS_DATA}/${BS_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${BS_DATA}/${BS_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${BS_DATA}/icons/battleships.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${BS_DATA}/icons/battleships-48.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps
        RENAME battleships.png)

# The manual page and the package's changelog, compressed as Debian keeps
# them (gzip -n: no name or time inside, the same bytes on every build).
set(BS_COMPRESSED ${CMAKE_CURRENT_BINARY_DIR}/compressed)
foreach(doc battleships.6 doc/changelog)
  get_filename_component(name ${doc} NAME)
  add_custom_command(OUTPUT ${BS_COMPRESSED}/${name}.gz
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${BS_COMPRESSED}
                     COMMAND gzip -9 -n -c ${BS_DATA}/${doc} > ${BS_COMPRESSED}/${name}.gz
                     DEPENDS ${BS_DATA}/${doc} VERBATIM)
  list(APPEND BS_COMPRESSED_FILES ${BS_COMPRESSED}/${name}.gz)
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${BS_COMPRESSED_FILES})
install(FILES ${BS_COMPRESSED}/battleships.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${BS_COMPRESSED}/changelog.gz ${BS_DATA}/doc/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Debian's package checker: the one deliberate departure, with its reason.
install(FILES ${BS_DATA}/lintian/battleships DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides)

# The Debian package. Its dependencies come from dpkg-shlibdeps on the built
# program, its architecture from dpkg; icon cache and menu are refreshed by the
# triggers of the packages that own them, so it needs no maintainer scripts.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME battleships)
set(CPACK_PACKAGE_VERSION ${BS_VERSION})
set(CPACK_PACKAGE_VENDOR "The Battleships developers")
set(CPACK_PACKAGE_CONTACT
    "The Battleships developers <maintainers@users.noreply.c-seed-24a84814.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "sink the computer's fleet before it sinks yours")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A desktop game of Battleships for one person against the computer, in one\n\
window drawn with OpenGL. Each side hides a fleet of straight ships on a\n\
board of squares; ships never touch, not even at a corner. Set your fleet\n\
with the mouse, then fire at the computer's board; every shot is answered\n\
by one shot of the computer, at the Easy or the Hard difficulty.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
