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

# vendra_tests(FOLDER DEPS ... [GUI])
# Each tests/<folder>/test_*.cpp is one test program, so one broken test file
# never stops the others from building. Helpers (*.cpp without test_ prefix)
# in the folder are linked into every program of that folder.
function(vendra_tests folder)
  cmake_parse_arguments(ARG "GUI" "" "DEPS" ${ARGN})
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  file(GLOB _helpers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER _helpers EXCLUDE REGEX "/test_[^/]*\\.cpp$")
  if(ARG_GUI)
    set(_main vendra_testmain_gui)
  else()
    set(_main vendra_testmain_core)
  endif()
  foreach(_t ${_tests})
    get_filename_component(_n ${_t} NAME_WE)
    set(_exe ${folder}_${_n})
    add_executable(${_exe} ${_t} ${_helpers})
    target_link_libraries(${_exe} PRIVATE ${ARG_DEPS} ${_main} GTest::gmock GTest::gtest Qt5::Test)
    target_include_directories(${_exe} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
    # Where tests find built tools and source fixtures (a list can't pass through ENVIRONMENT here).
    target_compile_definitions(${_exe} PRIVATE VENDRA_TEST_BINARY_DIR="${CMAKE_BINARY_DIR}"
                                               VENDRA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    # Parameterised tests are named by their name generators (or index), never
    # by the printed bytes of the parameter, which change from build to build.
    gtest_discover_tests(${_exe}
      NO_PRETTY_VALUES
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                 TIMEOUT 300)
  endforeach()
endfunction()
