# gobble_module(NAME DIR DEPS...): a static library of every .cpp under DIR; an interface library when
# DIR holds no sources yet. Sources are globbed so adding a file needs no edit here.
# A source named X.web.cpp takes the place of X.cpp in the browser build and is left out of the desktop's.
function(gobble_platform_sources out)
  set(kept)
  foreach(file ${ARGN})
    if(file MATCHES "\\.web\\.cpp$")
      if(EMSCRIPTEN)
        list(APPEND kept ${file})
      endif()
    else()
      string(REGEX REPLACE "\\.cpp$" ".web.cpp" twin ${file})
      if(NOT (EMSCRIPTEN AND EXISTS ${twin}))
        list(APPEND kept ${file})
      endif()
    endif()
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

function(gobble_module name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  gobble_platform_sources(sources ${sources})
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
  gobble_layer(${name} ${dir})
endfunction()

# gobble_test(NAME DIR DEPS...): one GoogleTest executable of every .cpp under tests/DIR.
function(gobble_test name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
  gobble_layer(${name} tests/${dir} tests/common)
  set_property(TARGET ${name} PROPERTY GOBBLE_SEES_TESTS ON)
  # Tests read the source tree's data, wherever the build folder is.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "GOBBLE_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
    ENVIRONMENT_MODIFICATION "GOBBLE_DATA=set:${CMAKE_SOURCE_DIR}/data")
endfunction()

# Layers. No target sees the repository root: each one compiles against build/include/<target>, a folder
# of links to the source folders it may include, so an include that crosses the layering fails to build
# where it is written. A target sees its own folders and those of every gobble target it links, directly
# or through a public dependency; a test target also sees the test folders (tests/<folder>) of the
# layers it sees, so a test helper is shared exactly as far as the code it tests.
#
# gobble_layer(TARGET FOLDERS...): TARGET owns FOLDERS (relative to the source root).
function(gobble_layer target)
  set_property(TARGET ${target} PROPERTY GOBBLE_FOLDERS ${ARGN})
  set_property(GLOBAL APPEND PROPERTY GOBBLE_LAYERED_TARGETS ${target})
endfunction()

# The gobble targets whose folders TARGET sees, itself included: its link libraries, then the public
# (interface) ones of each of those. Private dependencies of a library stay its own.
function(_gobble_visible_targets target out)
  set(seen)
  set(pending ${target})
  set(first ON)
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    get_target_property(imported ${current} IMPORTED)
    if(imported)
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(type ${current} TYPE)
    set(links)
    if(first AND NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${current} LINK_LIBRARIES)
    else()
      get_target_property(links ${current} INTERFACE_LINK_LIBRARIES)
    endif()
    set(first OFF)
    foreach(link IN LISTS links)
      # $<LINK_ONLY:...> and other expressions carry no headers to see.
      if(link AND NOT link MATCHES "^\\$<")
        list(APPEND pending ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Builds every layered target's view; called once every target exists (end of the top CMakeLists).
function(gobble_layer_views)
  get_property(targets GLOBAL PROPERTY GOBBLE_LAYERED_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      continue()
    endif()
    _gobble_visible_targets(${target} visible)
    set(folders)
    foreach(other IN LISTS visible)
      get_target_property(exported ${other} INTERFACE_INCLUDE_DIRECTORIES)
      get_target_property(own ${other} INCLUDE_DIRECTORIES)
      if(CMAKE_SOURCE_DIR IN_LIST exported OR (other STREQUAL target AND CMAKE_SOURCE_DIR IN_LIST own))
        message(FATAL_ERROR "${other} puts the source root on ${target}'s include path, which undoes the "
          "layering; name the folders it owns with gobble_layer(${other} FOLDERS...) instead")
      endif()
      get_target_property(owned ${other} GOBBLE_FOLDERS)
      if(owned)
        list(APPEND folders ${owned})
      endif()
    endforeach()
    get_target_property(sees_tests ${target} GOBBLE_SEES_TESTS)
    if(sees_tests)
      foreach(folder IN LISTS folders)
        get_filename_component(layer ${folder} NAME)
        list(APPEND folders tests/${layer})
      endforeach()
    endif()
    list(REMOVE_DUPLICATES folders)

    set(view ${CMAKE_BINARY_DIR}/include/${target})
    # Links only: removing the folder never reaches into the sources.
    file(REMOVE_RECURSE ${view})
    foreach(folder IN LISTS folders)
      if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${folder})
        get_filename_component(parent ${view}/${folder} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${view}/${folder} SYMBOLIC)
      endif()
    endforeach()
    set_property(TARGET ${target} APPEND PROPERTY INCLUDE_DIRECTORIES ${view})
  endforeach()
endfunction()

# gobble_layer_probe(TARGET SEEN HIDDEN): a test that compiles, in TARGET's view, a file including SEEN
# and then HIDDEN, and passes only when the compiler stops at HIDDEN for not finding it. SEEN proves the
# view is in place, so the test cannot pass on a broken view or a missing compiler.
function(gobble_layer_probe target seen hidden)
  string(MAKE_C_IDENTIFIER "${target}_${hidden}" probe)
  set(source ${CMAKE_BINARY_DIR}/layer_probes/${probe}.cpp)
  file(WRITE ${source} "#include \"${seen}\"\n#include \"${hidden}\"\n")
  string(REPLACE "." "\\." pattern "${hidden}")
  add_test(NAME layers.${target}_cannot_see_${hidden}
    COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only -I${CMAKE_BINARY_DIR}/include/${target} ${source})
  # GCC and clang word the missing header differently.
  set_tests_properties(layers.${target}_cannot_see_${hidden} PROPERTIES
    PASS_REGULAR_EXPRESSION "${pattern}(: No such file or directory|' file not found)")
endfunction()
