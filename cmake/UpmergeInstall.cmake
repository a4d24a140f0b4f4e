# What `cmake --install` and the .deb put where (GNUInstallDirs): the program in bin/, the assets
# in share/upmerge/assets/ (where the program looks first, beside itself), and from packaging/ the
# desktop entry, the icon in the hicolor theme (the SVG, and PNGs rendered from it at build time),
# the AppStream metainfo and the man page.
set(UPMERGE_APP_ID io.github.upmerge.Upmerge)
set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(staged ${PROJECT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${staged})

install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/upmerge/assets
        # The clip generator is a maintainer's tool, not game data.
        PATTERN "*.sh" EXCLUDE)
install(FILES ${packaging}/${UPMERGE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging}/${UPMERGE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${packaging}/${UPMERGE_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(generated)

# Desktops that take no SVG icons (and menus that ask for an exact size) use these.
find_program(UPMERGE_RSVG_CONVERT rsvg-convert)
if(UPMERGE_RSVG_CONVERT)
  foreach(size 48 64 128 256)
    set(png ${staged}/icons/${size}x${size}/${UPMERGE_APP_ID}.png)
    add_custom_command(
      OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${staged}/icons/${size}x${size}
      COMMAND ${UPMERGE_RSVG_CONVERT} --width ${size} --height ${size} --format png
              --output ${png} ${packaging}/${UPMERGE_APP_ID}.svg
      DEPENDS ${packaging}/${UPMERGE_APP_ID}.svg
      COMMENT "Rendering the ${size}×${size} icon"
      VERBATIM)
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    list(APPEND generated ${png})
  endforeach()
else()
  message(WARNING "rsvg-convert (librsvg2-bin) not found: only the scalable icon is installed")
endif()

# The man page carries the version and is compressed, as Debian keeps its man pages.
configure_file(${packaging}/upmerge.6.in ${staged}/upmerge.6 @ONLY)
add_custom_command(
  OUTPUT ${staged}/upmerge.6.gz
  COMMAND gzip -9 -n -k -f ${staged}/upmerge.6
  DEPENDS ${staged}/upmerge.6
  COMMENT "Compressing the man page"
  VERBATIM)
install(FILES ${staged}/upmerge.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
list(APPEND generated ${staged}/upmerge.6.gz)

add_custom_target(upmerge_packaging ALL DEPENDS ${generated})
