# Where `cmake --install` puts the game (and so what the .deb holds): the executable in
# games, its content in share/games/bayline/content (found from the executable's place), the
# desktop entry, icons, AppStream metainfo, manual page, licence and changelog where a
# desktop and Debian look for them.
include(GNUInstallDirs)

# Games and their data have folders of their own on Debian (both are on its PATH and in the FHS).
install(TARGETS bayline RUNTIME DESTINATION games)
target_compile_definitions(bl_app PRIVATE
                           BAYLINE_INSTALLED_CONTENT="${CMAKE_INSTALL_FULL_DATADIR}/games/bayline/content")
install(DIRECTORY content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/games/bayline/content
        PATTERN fixtures EXCLUDE PATTERN "*.md" EXCLUDE)  # the notes for content writers stay in the source
set(bl_app_id app.bayline.Bayline)
install(FILES packaging/${bl_app_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/${bl_app_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 48 128 256)
  install(FILES packaging/icons/${bl_app_id}-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${bl_app_id}.png)
endforeach()
install(FILES packaging/icons/${bl_app_id}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Debian wants manual pages and changelogs compressed, the same bytes on every build (-n).
find_program(GZIP gzip REQUIRED)
set(bl_gz ${CMAKE_BINARY_DIR}/packaging)
add_custom_command(OUTPUT ${bl_gz}/bayline.6.gz ${bl_gz}/changelog.gz
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${bl_gz}
                   COMMAND ${GZIP} -9nc ${CMAKE_SOURCE_DIR}/packaging/bayline.6 > ${bl_gz}/bayline.6.gz
                   COMMAND ${GZIP} -9nc ${CMAKE_SOURCE_DIR}/packaging/changelog > ${bl_gz}/changelog.gz
                   DEPENDS packaging/bayline.6 packaging/changelog)
add_custom_target(bl_packaging_docs ALL DEPENDS ${bl_gz}/bayline.6.gz ${bl_gz}/changelog.gz)
install(FILES ${bl_gz}/bayline.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES packaging/copyright ${bl_gz}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME bayline)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Bayline developers")
set(CPACK_PACKAGE_CONTACT "The Bayline developers <dev@bayline.app>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D car-parking and driving-school game")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "You are a learner driver: pick a car in the garage, pick a mode and a level,
 and drive to the bay, past traffic lights, give-way junctions and zebra
 crossings. Fifty levels in three modes, a car-escape puzzle, twelve cars to
 buy and dress, in English and French, with larger text, a colour-blind
 friendly mode and reduced motion for those who need them.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://bayline.app)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Libraries from what the executable links (dpkg-shlibdeps); the GL driver libepoxy opens
# at run time and the font the labels are set in, by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1, libglx-mesa0 | libglx-vendor")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
