# One library per source folder, one test program per test folder. Sources are picked up by glob
# so that adding a file needs no edit here; CONFIGURE_DEPENDS re-globs on each build. A folder
# with no sources yet becomes a header-only (interface) library.
#
# The platform folders (src/platform/*) and the program (src/app) are one static library each:
# their dependencies only point down. The game folders (everything else under src/) are compiled
# as object libraries and archived together into the one static library vk_game, because the
# controllers that host many features (the main-screen controller, the ad controller) have their
# operations defined in the folders of those features, which call back into the controller. One
# archive is one link unit: the linker resolves calls among its members in any direction, where a
# cycle of separate libraries links only as long as the inliner happens to drop the back edges.
# The folder's name (vk_core, vk_guns, ...) stays a target to link against and stands for vk_game.
# Platform lines must come before the game lines that use them.
function(voskara_module name dir)
  file(GLOB _src CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
  list(FILTER _src EXCLUDE REGEX "/main\\.cpp$")
  if(NOT _src)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} INTERFACE ${ARGN})
  elseif(dir MATCHES "^platform/" OR dir STREQUAL "app")
    add_library(${name} STATIC ${_src})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    _voskara_game_module(${name} ${dir} "${_src}" ${ARGN})
  endif()
endfunction()

# Game folders name each other freely (in any order); only what lies outside the game library
# (platform libraries, packages) is linked, to vk_game and to the folder's objects for compiling.
function(_voskara_game_module name dir sources)
  if(NOT TARGET vk_game)
    add_library(vk_game STATIC)
    target_include_directories(vk_game PUBLIC "${PROJECT_SOURCE_DIR}/src")
  endif()
  set(_outside)
  foreach(_dep IN LISTS ARGN)
    if(_dep MATCHES "::")
      list(APPEND _outside ${_dep})
    elseif(TARGET ${_dep})
      get_target_property(_in_game ${_dep} VOSKARA_GAME_FOLDER)
      if(NOT _in_game)
        list(APPEND _outside ${_dep})
      endif()
    endif()
  endforeach()
  add_library(${name}_objects OBJECT ${sources})
  target_include_directories(${name}_objects PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name}_objects PUBLIC ${_outside})
  target_sources(vk_game PRIVATE $<TARGET_OBJECTS:${name}_objects>)
  target_link_libraries(vk_game PUBLIC ${_outside})
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE vk_game)
  set_target_properties(${name} PROPERTIES VOSKARA_GAME_FOLDER TRUE)
endfunction()

function(voskara_test name dir)
  if(VOSKARA_TSAN AND NOT name IN_LIST VOSKARA_THREAD_TESTS)
    return()
  endif()
  file(GLOB _src CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
  if(NOT _src)
    return()
  endif()
  add_executable(${name} ${_src})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "VOSKARA_ASSETS=${VOSKARA_ASSETS_DIR}")
endfunction()
