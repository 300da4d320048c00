# Installs the game like any desktop program and packages the same layout for Debian:
#   bin/gobble, share/gobble/ (the data folder), share/applications/gobble.desktop,
#   share/icons/hicolor/<size>/apps/gobble.png.
# The executable finds share/gobble relative to its own folder, so any prefix works.
include(GNUInstallDirs)

set(GOBBLE_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/gobble)
file(RELATIVE_PATH GOBBLE_INSTALL_DATA_REL /${CMAKE_INSTALL_BINDIR} /${GOBBLE_INSTALL_DATADIR})
# Where the resource folder is looked for: the installed layout, and, for executables of this build
# only, the source tree's data/.
target_compile_definitions(engine_platform PRIVATE GOBBLE_INSTALL_DATA_REL="${GOBBLE_INSTALL_DATA_REL}"
  GOBBLE_SOURCE_DATA_DIR="${CMAKE_SOURCE_DIR}/data" GOBBLE_BUILD_DIR="${CMAKE_BINARY_DIR}")

# The icon is drawn by a small program at build time, in the sizes desktops ask for.
add_executable(gobble_make_icon ${CMAKE_SOURCE_DIR}/tools/icon/MakeIcon.cpp)
set(GOBBLE_ICON_SIZES 48 64 128 256)
set(icons)
foreach(size IN LISTS GOBBLE_ICON_SIZES)
  set(icon ${CMAKE_BINARY_DIR}/icons/${size}x${size}/gobble.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND gobble_make_icon ${size} ${icon}
    DEPENDS gobble_make_icon VERBATIM)
  list(APPEND icons ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(gobble_icons ALL DEPENDS ${icons})
add_dependencies(gobble gobble_icons)

install(TARGETS gobble RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${GOBBLE_INSTALL_DATADIR} PATTERN README.md EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/cmake/gobble.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

set(CPACK_PACKAGE_NAME gobble)
set(CPACK_PACKAGE_VERSION 0.1.0)
set(CPACK_PACKAGE_CONTACT "Gobble developers <gobble@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Casual arcade game: a hole that swallows the city, a snake among rivals")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the executable links become dependencies by their Debian package names
# (dpkg-shlibdeps); OpenGL is opened at run time and the Chinese font is found by fontconfig, so
# those two are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, fonts-wqy-microhei")
include(CPack)
