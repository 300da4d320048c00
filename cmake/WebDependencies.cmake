# The browser build's libraries, under the same target names the desktop build gets from its packages,
# so every module links the same way. tools/web builds SDL2, SDL2_mixer, Bullet, FreeType and SQLite
# with emcc into GOBBLE_WEB_PREFIX; the header-only libraries (GLM, nlohmann-json, stb) are the
# machine's own Debian headers, read through a folder that holds only them.
set(GOBBLE_WEB_PREFIX "" CACHE PATH "Folder of the libraries built for the browser (tools/web)")
if(NOT GOBBLE_WEB_PREFIX OR NOT EXISTS "${GOBBLE_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "GOBBLE_WEB_PREFIX must name the folder tools/web built the browser libraries in")
endif()

# Only the header-only libraries of /usr/include: the rest of it is the desktop's and must stay out.
set(GOBBLE_WEB_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${GOBBLE_WEB_HEADERS})
foreach(dir glm nlohmann stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing (tools/packages.txt installs it)")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${GOBBLE_WEB_HEADERS}/${dir} SYMBOLIC)
endforeach()

function(gobble_web_target name)
  cmake_parse_arguments(T "" "" "INCLUDES;LIBS;COMPILE;LINK" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(T_INCLUDES)
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${T_INCLUDES}")
  endif()
  if(T_LIBS)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${T_LIBS}")
  endif()
  if(T_COMPILE)
    set_target_properties(${name} PROPERTIES INTERFACE_COMPILE_OPTIONS "${T_COMPILE}")
  endif()
  if(T_LINK)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_OPTIONS "${T_LINK}")
  endif()
endfunction()

set(P ${GOBBLE_WEB_PREFIX})
gobble_web_target(glm::glm INCLUDES ${GOBBLE_WEB_HEADERS})
gobble_web_target(nlohmann_json::nlohmann_json INCLUDES ${GOBBLE_WEB_HEADERS})
gobble_web_target(Threads::Threads)
gobble_web_target(SQLite::SQLite3 INCLUDES ${P}/include LIBS ${P}/lib/libsqlite3.a)
# The browser's fetch stands in for libcurl (engine/net's .web.cpp sources).
gobble_web_target(CURL::libcurl LINK "-sFETCH=1")
gobble_web_target(PkgConfig::BULLET INCLUDES ${P}/include/bullet
  LIBS "${P}/lib/libBulletDynamics.a;${P}/lib/libBulletCollision.a;${P}/lib/libLinearMath.a")
gobble_web_target(PkgConfig::SDL2 INCLUDES ${P}/include/SDL2 LIBS ${P}/lib/libSDL2.a)
gobble_web_target(PkgConfig::SDL2_MIXER INCLUDES ${P}/include/SDL2 LIBS ${P}/lib/libSDL2_mixer.a)
# WebGL 2 through the compiler's OpenGL ES 3 headers; cmake/web-include/epoxy/gl.h maps the include.
gobble_web_target(PkgConfig::EPOXY INCLUDES ${CMAKE_SOURCE_DIR}/cmake/web-include
  LINK "-sMAX_WEBGL_VERSION=2;-sMIN_WEBGL_VERSION=2")
gobble_web_target(PkgConfig::FREETYPE INCLUDES ${P}/include/freetype2 LIBS ${P}/lib/libfreetype.a)
# The page ships its font; there is no font configuration to ask.
gobble_web_target(PkgConfig::FONTCONFIG)
unset(P)
add_compile_options(-fexceptions)
add_compile_definitions(GOBBLE_GLES)
# The standard-library gaps of the browser compiler (coroutine names, floating-point charconv) are
# filled by the headers in cmake/web-include, found before the compiler's own.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web-include)
add_compile_options(-Wno-deprecated-experimental-coroutine)
