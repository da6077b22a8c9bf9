# morvel_add_test(NAME <exe> LABEL <area> [THREADS] [SERIAL] SOURCES <files...> LIBS <targets...>)
# Builds one GoogleTest executable and registers each of its tests with CTest under the area label.
# THREADS adds the label "threads": tests that start threads of their own, which CI also runs under
# ThreadSanitizer (as it does every test of the labels in MORVEL_TSAN_LABELS). SERIAL runs each of the
# tests alone (for tests that time what they measure, which a loaded machine would disturb).
# Tests read MORVEL_SOURCE_DIR (fixtures) and MORVEL_BUILD_DIR (the built assets) from the environment.
find_package(GTest REQUIRED)
include(GoogleTest)

# Every test executable starts with MORVEL_SOURCE_DIR and MORVEL_BUILD_DIR set (see tests/TestEnvironment.cpp).
add_library(morvel_test_environment OBJECT ${PROJECT_SOURCE_DIR}/tests/TestEnvironment.cpp)
target_compile_definitions(morvel_test_environment PRIVATE
  MORVEL_TEST_SOURCE_DIR="${PROJECT_SOURCE_DIR}" MORVEL_TEST_BUILD_DIR="${PROJECT_BINARY_DIR}")
target_link_libraries(morvel_test_environment PRIVATE morvel_flags)

# The labels a ThreadSanitizer build builds the tests of (a regular expression of alternatives; the
# THREADS tests are always built).
set(MORVEL_TSAN_LABELS "engine|network|threads|web|account" CACHE STRING
  "The test labels a ThreadSanitizer build builds")

function(morvel_add_test)
  cmake_parse_arguments(T "THREADS;SERIAL" "NAME;LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES} $<TARGET_OBJECTS:morvel_test_environment>)
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main morvel_flags)
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # The tests' own code is compiled far more often than its run takes: light optimisation and line tables
  # (what a failure's stack needs) halve its compile time; the code under test keeps the build's flags.
  target_compile_options(${T_NAME} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O1 -g1>)
  # The ThreadSanitizer build runs the tests of MORVEL_TSAN_LABELS only (.ci/run passes its own list): the
  # others are not built there.
  if(MORVEL_TSAN AND NOT T_THREADS AND NOT T_LABEL MATCHES "^(${MORVEL_TSAN_LABELS})$")
    set_target_properties(${T_NAME} PROPERTIES EXCLUDE_FROM_ALL TRUE)
  endif()
  set(serial FALSE)
  if(T_SERIAL)
    set(serial TRUE)
  endif()
  gtest_discover_tests(${T_NAME} NO_PRETTY_VALUES
    PROPERTIES LABELS ${T_LABEL} TIMEOUT 120 RUN_SERIAL ${serial}
    DISCOVERY_TIMEOUT 60)
  if(T_THREADS)
    # Runs after the discovered tests are added (a list-valued property does not survive discovery).
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_threads.cmake)
    file(WRITE ${script}
      "if(${T_NAME}_TESTS)\n"
      "  set_tests_properties(\${${T_NAME}_TESTS} PROPERTIES LABELS \"${T_LABEL};threads\")\n"
      "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
  endif()
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/Fuzzing.cmake)
