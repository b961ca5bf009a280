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

# wayfold_module_files(<out-var> <patterns...>)
# The files of the calling folder and of its feature sub-folders that match the patterns.
# A sub-folder with a CMakeLists.txt of its own is another module and is left out.
function(wayfold_module_files out)
  set(globs "")
  foreach(pattern ${ARGN})
    list(APPEND globs ${CMAKE_CURRENT_SOURCE_DIR}/${pattern} ${CMAKE_CURRENT_SOURCE_DIR}/*/${pattern}
         ${CMAKE_CURRENT_SOURCE_DIR}/*/*/${pattern})
  endforeach()
  file(GLOB files CONFIGURE_DEPENDS ${globs})
  file(GLOB_RECURSE own_lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list ${own_lists})
    get_filename_component(dir ${list} DIRECTORY)
    list(FILTER files EXCLUDE REGEX "^${dir}/")
  endforeach()
  list(SORT files)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# wayfold_module_include_root(<target> <headers...>)
# The include folder of a module: a folder of the build that holds links to the module's
# own headers under their paths in the tree, and nothing else. A module sees its own
# headers and those of the modules it links, so an include of any other folder fails to
# compile. The folder is made anew at each configure, so a removed header is gone too.
function(wayfold_module_include_root target)
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${root})
  foreach(header ${ARGN})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${header})
    get_filename_component(folder ${root}/${relative} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(CREATE_LINK ${header} ${root}/${relative} SYMBOLIC)
  endforeach()
  file(MAKE_DIRECTORY ${root})
  set(${target}_INCLUDE_ROOT ${root} PARENT_SCOPE)
endfunction()

# wayfold_add_module(<target> [DEPS <targets...>] [PRIVATE_DEPS <targets...>]
#                    [SOURCES_EXCLUDE <files...>])
# Builds a static library from the *.cpp/*.h/*.qrc of the calling folder and its
# feature sub-folders (see wayfold_module_files). DEPS are what its headers use, and so
# what every module linking it sees; PRIVATE_DEPS only its sources use.
function(wayfold_add_module target)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS;SOURCES_EXCLUDE" ${ARGN})
  wayfold_module_files(sources *.cpp *.h *.qrc)
  foreach(ex ${ARG_SOURCES_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
  endforeach()
  list(FILTER sources INCLUDE REGEX "\\.(cpp|qrc)$")
  wayfold_module_files(headers *.h)
  wayfold_module_include_root(${target} ${headers})
  if(sources)
    add_library(${target} STATIC ${sources} ${headers})
    wayfold_refresh_autogen(${target} ${sources} ${headers})
    target_include_directories(${target} PUBLIC ${${target}_INCLUDE_ROOT})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  else()
    # A module without sources yet is a header-only interface to its dependencies.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${${target}_INCLUDE_ROOT})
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
  # At start the dynamic loader looks every symbol of the program and of its libraries up
  # along the libraries in the order the program names them. Qt's core libraries define
  # most of what is asked for: named first, each look-up ends after a few libraries
  # instead of passing the program's other ones first. (A sanitizer's run time has to
  # come first instead.)
  if(NOT WAYFOLD_SANITIZE)
    target_link_options(${target} PRIVATE "LINKER:--push-state,--no-as-needed"
      "$<TARGET_LINKER_FILE:Qt6::Core>" "$<TARGET_LINKER_FILE:Qt6::Gui>"
      "$<TARGET_LINKER_FILE:Qt6::Widgets>" "LINKER:--pop-state")
  endif()
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # A program is built together with the data files it reads from beside itself.
  if(TARGET wayfold_data)
    add_dependencies(${target} wayfold_data)
  endif()
endfunction()

# wayfold_add_test_module(<name> [DEPS <targets...>] [LABELS <labels...>]
#                         [XVFB_CLASSES <classes...>])
# One Qt Test executable for the calling test folder and its sub-folders; every tst_*.cpp
# registers its test classes with WAYFOLD_TEST. Each class is a CTest entry of its own,
# "<name>.<Class>", so a failure names its class and the classes run in parallel.
# Classes in XVFB_CLASSES run on a private X server (xvfb-run) with the xcb platform.
function(wayfold_add_test_module name)
  cmake_parse_arguments(ARG "" "" "DEPS;LABELS;XVFB_CLASSES" ${ARGN})
  wayfold_module_files(sources *.cpp *.h)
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
  set(classes "")
  foreach(source ${sources})
    file(STRINGS ${source} lines REGEX "^WAYFOLD_TEST\\(")
    foreach(line ${lines})
      string(REGEX REPLACE "^WAYFOLD_TEST\\(([A-Za-z0-9_]+)\\).*" "\\1" class "${line}")
      list(APPEND classes ${class})
    endforeach()
  endforeach()
  find_program(XVFB_RUN xvfb-run)
  foreach(class ${classes})
    set(test_name ${name}.${class})
    if(class IN_LIST ARG_XVFB_CLASSES)
      if(NOT XVFB_RUN)
        continue()
      endif()
      add_test(NAME ${test_name} COMMAND ${XVFB_RUN} -a $<TARGET_FILE:${target}> -class ${class})
      set(platform xcb)
    else()
      add_test(NAME ${test_name} COMMAND ${target} -class ${class})
      set(platform offscreen)
    endif()
    set(environment "QT_QPA_PLATFORM=${platform}" ${WAYFOLD_TEST_ENVIRONMENT})
    math(EXPR timeout "300 * ${WAYFOLD_TEST_TIME_FACTOR}")
    set_tests_properties(${test_name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT ${timeout})
    if(ARG_LABELS)
      set_tests_properties(${test_name} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
  endforeach()
endfunction()
