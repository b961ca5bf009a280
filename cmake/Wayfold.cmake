# Shared build rules. Each module folder is one library made of every source in it;
# each test folder is one Qt Test executable made of every tst_*.cpp in it.

# Qt's moc step of a target does not notice a source file that a glob adds to an already
# configured build; forget its timestamp whenever the target's file list changes.
function(wayfold_refresh_autogen target)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
  string(JOIN "\n" listing ${ARGN})
  set(previous "")
  if(EXISTS ${list_file})
    file(READ ${list_file} previous)
  endif()
  if(NOT previous STREQUAL listing)
    file(WRITE ${list_file} "${listing}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
  endif()
endfunction()

# wayfold_add_module(<target> [DEPS <targets...>])
# Builds a static library from the *.cpp/*.h of the calling folder (not sub-folders).
function(wayfold_add_module target)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES_EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  foreach(ex ${ARG_SOURCES_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
  endforeach()
  list(FILTER sources INCLUDE REGEX "\\.(cpp|qrc)$")
  if(sources)
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_library(${target} STATIC ${sources} ${headers})
    wayfold_refresh_autogen(${target} ${sources} ${headers})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    # A module without sources yet is a header-only interface to its dependencies.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# wayfold_add_program(<target> SOURCES <files...> DEPS <targets...>)
# A GUI program. Its file version is stamped into the binary where the version
# reader finds it without running the program.
function(wayfold_add_program target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_version_stamp.cpp)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version_stamp.cpp.in ${stamp} @ONLY)
  add_executable(${target} ${ARG_SOURCES} ${stamp})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
endfunction()

# wayfold_add_test_module(<name> [DEPS <targets...>] [LABELS <labels...>])
# One Qt Test executable for the calling test folder; every tst_*.cpp in it
# registers its test classes with WAYFOLD_TEST and the shared main runs them all.
function(wayfold_add_test_module name)
  cmake_parse_arguments(ARG "" "" "DEPS;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources)
    return()
  endif()
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/tst_${name}_version_stamp.cpp)
  set(target tst_${name})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version_stamp.cpp.in ${stamp} @ONLY)
  add_executable(${target} ${sources} ${stamp})
  wayfold_refresh_autogen(${target} ${sources})
  target_link_libraries(${target} PRIVATE wayfold_test_support Qt6::Test ${ARG_DEPS})
  target_compile_definitions(${target} PRIVATE
    WAYFOLD_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    WAYFOLD_BINARY_DIR="${PROJECT_BINARY_DIR}")
  add_test(NAME ${name} COMMAND ${target})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    TIMEOUT 300)
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()
