# vendra_library(NAME [SOURCES_DIR dir] [DEPS ...])
# One static library per source folder; every .cpp/.h directly in the folder
# belongs to it. Headers are included as "folder/name.h" from the source root.
function(vendra_library name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS;RESOURCES" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB _src CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp ${ARG_DIR}/*.h ${ARG_DIR}/*.qrc)
  if(ARG_RESOURCES)
    list(APPEND _src ${ARG_RESOURCES})
  endif()
  if(NOT _src)
    # An empty folder still gives a target, so dependents link the same way.
    add_library(vendra_${name} INTERFACE)
    target_include_directories(vendra_${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(vendra_${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(vendra_${name} STATIC ${_src})
  target_include_directories(vendra_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(vendra_${name} PUBLIC ${ARG_DEPS})
endfunction()

# vendra_tests(FOLDER DEPS ... [GUI] [OWN test_a.cpp ...] [PRECOMPILE header ... | PRECOMPILED_LIKE folder])
# All tests/<folder>/test_*.cpp make one test program, <folder>_tests, so the
# libraries are linked once per folder, not once per file. A file listed
# under OWN gets a program of its own, <folder>_test_<name>, for tests that
# must not share a process image with the others (an IPC namespace taken at
# start, say). Helpers (*.cpp without test_ prefix) in the folder are
# compiled once and linked into every program of the folder. Each test still
# runs in a process of its own: ctest starts the program once per test.
# PRECOMPILE names the headers most of the folder's tests parse, precompiled
# for its program (a folder's header costs some hundred MB: only where the
# test files spend most of their time in it); PRECOMPILED_LIKE takes the one
# of another folder's program, built with the same options.
function(vendra_tests folder)
  cmake_parse_arguments(ARG "GUI" "PRECOMPILED_LIKE" "DEPS;OWN;PRECOMPILE" ${ARGN})
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  file(GLOB _helpers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER _helpers EXCLUDE REGEX "/test_[^/]*\\.cpp$")
  if(ARG_GUI)
    set(_main vendra_testmain_gui)
  else()
    set(_main vendra_testmain_core)
  endif()
  set(_libs ${ARG_DEPS} ${_main} GTest::gmock GTest::gtest Qt5::Test)
  set(_helperlib)
  set(_helpersources ${_helpers})
  list(FILTER _helpersources INCLUDE REGEX "\\.cpp$")
  if(_helpersources)
    set(_helperlib ${folder}_testhelpers)
    add_library(${_helperlib} OBJECT ${_helpers})
    vendra_test_settings(${_helperlib} PUBLIC ${_libs})
  endif()
  set(_merged)
  set(_own)
  foreach(_t ${_tests})
    get_filename_component(_name ${_t} NAME)
    if(_name IN_LIST ARG_OWN)
      list(APPEND _own ${_t})
    else()
      list(APPEND _merged ${_t})
    endif()
  endforeach()
  foreach(_name ${ARG_OWN})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_name})
      message(FATAL_ERROR "vendra_tests(${folder}): OWN ${_name} is not in the folder")
    endif()
  endforeach()
  if(_merged)
    vendra_test_program(${folder}_tests "${_merged}" "${_helperlib}" "${_libs}")
    if(ARG_PRECOMPILE)
      target_precompile_headers(${folder}_tests PRIVATE ${ARG_PRECOMPILE})
    elseif(ARG_PRECOMPILED_LIKE)
      target_precompile_headers(${folder}_tests REUSE_FROM ${ARG_PRECOMPILED_LIKE}_tests)
    endif()
  endif()
  foreach(_t ${_own})
    get_filename_component(_n ${_t} NAME_WE)
    vendra_test_program(${folder}_${_n} "${_t}" "${_helperlib}" "${_libs}")
  endforeach()
  # Which program holds the tests of each file (the locale rerun asks).
  foreach(_t ${_tests})
    get_filename_component(_n ${_t} NAME_WE)
    if(_t IN_LIST _own)
      set_property(GLOBAL PROPERTY VENDRA_TEST_PROGRAM_${folder}_${_n} ${folder}_${_n})
    else()
      set_property(GLOBAL PROPERTY VENDRA_TEST_PROGRAM_${folder}_${_n} ${folder}_tests)
    endif()
    set_property(GLOBAL PROPERTY VENDRA_TEST_SOURCE_${folder}_${_n} ${_t})
  endforeach()
endfunction()

function(vendra_test_settings target scope)
  target_link_libraries(${target} ${scope} ${ARGN})
  target_include_directories(${target} ${scope} ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  # Where tests find built tools and source fixtures (a list can't pass through ENVIRONMENT here).
  target_compile_definitions(${target} ${scope} VENDRA_TEST_BINARY_DIR="${CMAKE_BINARY_DIR}"
                                                VENDRA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()

function(vendra_test_program exe sources helperlib libs)
  add_executable(${exe} ${sources})
  if(helperlib)
    target_link_libraries(${exe} PRIVATE ${helperlib})
  endif()
  # Every test finds the process-wide tables of a fresh process, the program run whole too.
  if(TARGET vendra_freshtables)
    target_link_libraries(${exe} PRIVATE vendra_freshtables)
  endif()
  vendra_test_settings(${exe} PRIVATE ${libs})
  # Parameterised tests are named by their name generators (or index), never
  # by the printed bytes of the parameter, which change from build to build.
  gtest_discover_tests(${exe}
    NO_PRETTY_VALUES
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               TIMEOUT 300)
endfunction()

# vendra_test_file_run(NAME PROGRAM_VAR ARGS_VAR)
# The program that holds the tests of one test file, named as the file's own
# program was (<folder>_test_<name>), and the arguments that run just them.
function(vendra_test_file_run name program_var args_var)
  get_property(_program GLOBAL PROPERTY VENDRA_TEST_PROGRAM_${name})
  get_property(_source GLOBAL PROPERTY VENDRA_TEST_SOURCE_${name})
  if(NOT _program)
    message(FATAL_ERROR "no test file ${name}")
  endif()
  set(_args)
  if(NOT _program STREQUAL name)
    # Parameterised suites carry their instantiation's prefix.
    file(STRINGS ${_source} _lines REGEX "^[ \t]*TEST(_F|_P)?[ \t]*\\([ \t]*[A-Za-z_0-9]+")
    set(_patterns)
    foreach(_l ${_lines})
      string(REGEX MATCH "^[ \t]*TEST(_F|_P)?[ \t]*\\([ \t]*([A-Za-z_0-9]+)" _m "${_l}")
      if(CMAKE_MATCH_1 STREQUAL "_P")
        list(APPEND _patterns "*/${CMAKE_MATCH_2}.*")
      else()
        list(APPEND _patterns "${CMAKE_MATCH_2}.*")
      endif()
    endforeach()
    list(REMOVE_DUPLICATES _patterns)
    if(NOT _patterns)
      message(FATAL_ERROR "no tests found in ${_source}")
    endif()
    list(JOIN _patterns ":" _filter)
    set(_args "--gtest_filter=${_filter}")
  endif()
  set(${program_var} ${_program} PARENT_SCOPE)
  set(${args_var} ${_args} PARENT_SCOPE)
endfunction()
