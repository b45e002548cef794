# Helpers that keep module CMakeLists short and alike.
#
#   quillo_module(NAME SOURCES a.cpp b.cpp DEPS other_lib ...)
#     A static library quillo_NAME. Its public headers are included as "engine/core/log.h"
#     and so on, from the repository root.
#
#   quillo_test(NAME SOURCES a_test.cpp ... DEPS quillo_core ...)
#     A GoogleTest executable registered with CTest (one CTest entry per test case).
#
#   quillo_bench(NAME SOURCES ... DEPS ...)
#     A benchmark executable in build/bench/.

function(quillo_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(quillo_${name} STATIC ${ARG_SOURCES})
  target_include_directories(quillo_${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(quillo_${name} PUBLIC ${ARG_DEPS} PRIVATE quillo_warnings)
endfunction()

include(GoogleTest)
function(quillo_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(test_${name} ${ARG_SOURCES})
  target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main quillo_warnings)
  target_compile_definitions(test_${name} PRIVATE
    QUILLO_TEST_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}"
    QUILLO_CONTENT_DIR="${QUILLO_CONTENT_DIR}")
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QUILLO_CONTENT_DIR=${QUILLO_CONTENT_DIR}")
  if(QUILLO_SANITIZER_ENVIRONMENT)
    # Discovery passes each element of a list as a property of its own, so the whole
    # environment is set by a file CTest reads after the discovered tests: it names them all.
    quillo_test_environment(environment)
    set(file "${CMAKE_CURRENT_BINARY_DIR}/test_${name}_environment.cmake")
    file(WRITE "${file}" "set_tests_properties(\${test_${name}_TESTS} PROPERTIES ENVIRONMENT \"${environment}\")\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${file}")
  endif()
endfunction()

# The environment of every test: the content folder and, in a sanitized build, the
# sanitizers' options.
function(quillo_test_environment out)
  set(${out} "QUILLO_CONTENT_DIR=${QUILLO_CONTENT_DIR}" ${QUILLO_SANITIZER_ENVIRONMENT} PARENT_SCOPE)
endfunction()

function(quillo_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(bench_${name} ${ARG_SOURCES})
  set_target_properties(bench_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_include_directories(bench_${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(bench_${name} PRIVATE ${ARG_DEPS} quillo_warnings)
endfunction()

# Adds every subfolder of the calling folder that has a CMakeLists.txt.
function(quillo_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
