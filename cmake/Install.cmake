# The install: the program, its content, a desktop entry, its icons, its software-centre entry and
# a man page, laid out the way a Linux desktop finds them. The program looks for its content
# relative to itself (../share/voskara from bin/ or games/), so the tree can be installed under
# any prefix or moved whole.
include(GNUInstallDirs)

# bin for an install under a prefix of one's own (~/.local/bin is on the PATH); the Debian
# package puts it in games.
set(VOSKARA_INSTALL_BINDIR "${CMAKE_INSTALL_BINDIR}" CACHE STRING
    "Where the program goes under the prefix, one level deep (bin, or games for a package)")
if(VOSKARA_INSTALL_BINDIR MATCHES "/|^\\.\\.?$")
  message(FATAL_ERROR "VOSKARA_INSTALL_BINDIR must be one folder directly under the prefix, "
                      "since the program finds its content at ../share/voskara")
endif()

# The build tree is laid out the same way for the program: build/assets is the source's.
file(CREATE_LINK "${CMAKE_SOURCE_DIR}/assets" "${PROJECT_BINARY_DIR}/assets" SYMBOLIC)

# The icons are drawn from the sprite book at build time, at the sizes desktops ask for and once
# as vector paths for the rest.
add_executable(voskara_make_icon packaging/make_icon.cpp)
target_link_libraries(voskara_make_icon PRIVATE vk_render)
set(VOSKARA_ICON_SIZES 48 64 128 256)
set(VOSKARA_ICON_DIR "${PROJECT_BINARY_DIR}/icons")
set(_icons)
foreach(_size IN LISTS VOSKARA_ICON_SIZES ITEMS scalable)
  if(_size STREQUAL "scalable")
    set(_file "${VOSKARA_ICON_DIR}/voskara.svg")
    set(_draw 256)
  else()
    set(_file "${VOSKARA_ICON_DIR}/voskara-${_size}.png")
    set(_draw ${_size})
  endif()
  add_custom_command(
    OUTPUT "${_file}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${VOSKARA_ICON_DIR}"
    COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
            ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:voskara_make_icon>
            "${CMAKE_SOURCE_DIR}/assets/Sprites/sprites.json" "${_file}" ${_draw}
    DEPENDS voskara_make_icon "${CMAKE_SOURCE_DIR}/assets/Sprites/sprites.json"
    COMMENT "Drawing the desktop icon (${_size})")
  list(APPEND _icons "${_file}")
  if(_size STREQUAL "scalable")
    install(FILES "${_file}" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  else()
    install(FILES "${_file}" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps
            RENAME voskara.png)
  endif()
endforeach()

# Debian wants the man page and the changelog compressed, with no time stamp inside, so that
# two builds of one source give the same bytes.
find_program(VOSKARA_GZIP gzip REQUIRED)
set(_compressed)
foreach(_pair "packaging/voskara.6=voskara.6.gz" "packaging/changelog=changelog.gz")
  string(REPLACE "=" ";" _pair "${_pair}")
  list(GET _pair 0 _in)
  list(GET _pair 1 _out)
  add_custom_command(
    OUTPUT "${PROJECT_BINARY_DIR}/${_out}"
    COMMAND "${VOSKARA_GZIP}" -9nc "${CMAKE_SOURCE_DIR}/${_in}" > "${PROJECT_BINARY_DIR}/${_out}"
    DEPENDS "${CMAKE_SOURCE_DIR}/${_in}"
    COMMENT "Compressing ${_in}")
  list(APPEND _compressed "${PROJECT_BINARY_DIR}/${_out}")
endforeach()
add_custom_target(voskara_desktop_files ALL DEPENDS ${_icons} ${_compressed})

install(TARGETS voskara RUNTIME DESTINATION ${VOSKARA_INSTALL_BINDIR})
install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/voskara
        PATTERN "*.sh" EXCLUDE PATTERN "README.md" EXCLUDE)
install(FILES packaging/voskara.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/voskara.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        RENAME example.voskara.voskara.metainfo.xml)
install(FILES "${PROJECT_BINARY_DIR}/voskara.6.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES packaging/copyright "${PROJECT_BINARY_DIR}/changelog.gz"
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# A .deb through CPack (scripts/package.sh): the library dependencies are read off the binary by
# dpkg-shlibdeps; the fonts it opens by path are named here. The CJK fonts only draw the Chinese,
# Japanese and Korean texts, so a smaller system may go without them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME voskara)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Voskara")
set(CPACK_PACKAGE_CONTACT "Voskara developers <developers@voskara.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_STRIP "${CMAKE_STRIP}")
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_SOURCE_DIR}/packaging/strip.cmake")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, xdg-utils")
# The first line is the summary; CPack indents the rest as Debian's extended description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "idle game: build guns part by part
Voskara is a single-player idle game in a portrait window. Every part of a
gun is an upgrade that costs money and raises the income paid once a
second, and time away earns too. Around that loop: a shooting gallery
played with the guns you built, a lucky-spin wheel, a flying reward box,
daily rewards, a gem shop, a speed boost and a prestige reset that turns
play time into a lasting income multiplier.
.
The game is played with the mouse alone and speaks nine languages. It
needs no account and plays without a network; everything you own is kept
in a small store in your data folder, with automatic backups.")
include(CPack)
