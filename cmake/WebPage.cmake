# The browser build's outputs in the build folder: index.html (web/index.html), gobble.js (the loader),
# gobble.wasm (the module) and gobble.data (the packed content: data/ and the Chinese font).
set(GOBBLE_WEB_FONT /usr/share/fonts/truetype/wqy/wqy-microhei.ttc CACHE FILEPATH "Font packed into the page")
if(NOT EXISTS ${GOBBLE_WEB_FONT})
  message(FATAL_ERROR "${GOBBLE_WEB_FONT} is missing (Debian package fonts-wqy-microhei)")
endif()

add_executable(gobble app/main.web.cpp)
target_link_libraries(gobble PRIVATE gobble_app)
gobble_layer(gobble)
set_target_properties(gobble PROPERTIES SUFFIX ".js")
file(GLOB_RECURSE GOBBLE_WEB_CONTENT CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
set_property(TARGET gobble APPEND PROPERTY LINK_DEPENDS ${GOBBLE_WEB_CONTENT} ${GOBBLE_WEB_FONT}
  ${CMAKE_SOURCE_DIR}/web/library.js)
target_link_options(gobble PRIVATE
  -fexceptions
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXIT_RUNTIME=0
  -sEXPORTED_RUNTIME_METHODS=[FS,addRunDependency,removeRunDependency]
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/library.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data"
  "SHELL:--preload-file ${GOBBLE_WEB_FONT}@/fonts/wqy-microhei.ttc"
  # Files the page does not need: documentation inside data/.
  "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/data/README.md")

# The page is copied whenever it changes, whether or not the module is linked again.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html
  DEPENDS ${CMAKE_SOURCE_DIR}/web/index.html
  COMMENT "Copying the page")
add_custom_target(gobble_page ALL DEPENDS ${CMAKE_BINARY_DIR}/index.html)
