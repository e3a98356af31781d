# The install: the program, its content, a desktop entry, an icon and a man page, laid out the way
# a Linux desktop finds them. The program looks for its content relative to itself
# (../share/voskara from bin/), so the tree can be installed under any prefix or moved whole.
include(GNUInstallDirs)

# The build tree is laid out the same way for the program: build/assets is the source's.
file(CREATE_LINK "${CMAKE_SOURCE_DIR}/assets" "${PROJECT_BINARY_DIR}/assets" SYMBOLIC)

# The icon is drawn from the sprite book at build time.
add_executable(voskara_make_icon packaging/make_icon.cpp)
target_link_libraries(voskara_make_icon PRIVATE vk_render)
set(VOSKARA_ICON "${PROJECT_BINARY_DIR}/voskara.png")
add_custom_command(
  OUTPUT "${VOSKARA_ICON}"
  COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
          ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:voskara_make_icon>
          "${CMAKE_SOURCE_DIR}/assets/Sprites/sprites.json" "${VOSKARA_ICON}" 256
  DEPENDS voskara_make_icon "${CMAKE_SOURCE_DIR}/assets/Sprites/sprites.json"
  COMMENT "Drawing the desktop icon")
add_custom_target(voskara_icon ALL DEPENDS "${VOSKARA_ICON}")

install(TARGETS voskara RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/voskara
        PATTERN "*.sh" EXCLUDE PATTERN "README.md" EXCLUDE)
install(FILES packaging/voskara.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES "${VOSKARA_ICON}" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES packaging/voskara.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# A .deb through CPack (scripts/package.sh): the library dependencies are read off the binary by
# dpkg-shlibdeps; the fonts it opens by path are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME voskara)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Voskara")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Idle game: build guns part by part")
set(CPACK_PACKAGE_CONTACT "Voskara developers <voskara@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
