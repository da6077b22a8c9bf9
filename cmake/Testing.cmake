# morvel_add_test(NAME <exe> LABEL <area> SOURCES <files...> LIBS <targets...>)
# Builds one GoogleTest executable and registers each of its tests with CTest under the area label.
find_package(GTest REQUIRED)
include(GoogleTest)

function(morvel_add_test)
  cmake_parse_arguments(T "" "NAME;LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main morvel_flags)
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  gtest_discover_tests(${T_NAME} NO_PRETTY_VALUES
    PROPERTIES LABELS ${T_LABEL} TIMEOUT 120
    ENVIRONMENT "MORVEL_SOURCE_DIR=${PROJECT_SOURCE_DIR};MORVEL_BUILD_DIR=${PROJECT_BINARY_DIR}"
    DISCOVERY_TIMEOUT 60)
endfunction()
