# Compiler flags shared by every target of the project.
# Warnings are errors; floating point is strict IEEE (no fast-math, no contraction).
add_library(morvel_flags INTERFACE)
target_compile_options(morvel_flags INTERFACE
  -Wall -Wextra -Wpedantic -Werror
  -Wno-unused-parameter
  -ffp-contract=off -fno-fast-math)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  target_compile_options(morvel_flags INTERFACE -Wno-gnu-zero-variadic-macro-arguments)
endif()
target_compile_definitions(morvel_flags INTERFACE $<$<CONFIG:Debug>:MORVEL_DEBUG=1>)

# How much debug information a build with -g carries: "full", or "lines" (file and line of each
# instruction, which is all a sanitizer's report prints; CI builds so to keep its disk use small).
set(MORVEL_DEBUG_INFO "full" CACHE STRING "Debug information: full or lines")
set_property(CACHE MORVEL_DEBUG_INFO PROPERTY STRINGS full lines)
if(MORVEL_DEBUG_INFO STREQUAL "lines")
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options(-gline-tables-only)
  else()
    add_compile_options(-g1)
  endif()
elseif(NOT MORVEL_DEBUG_INFO STREQUAL "full")
  message(FATAL_ERROR "MORVEL_DEBUG_INFO is full or lines, not ${MORVEL_DEBUG_INFO}")
endif()

if(MORVEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
  # The sanitizer build's programs are large (every test program holds its libraries, instrumented):
  # linked at a fixed address they need no run-time relocation table, a quarter of their size.
  string(APPEND CMAKE_EXE_LINKER_FLAGS " -no-pie")
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options(-fsanitize-ignorelist=${PROJECT_SOURCE_DIR}/cmake/sanitizer-ignorelist.txt)
  else()
    # GCC has no ignore list: the one RapidJSON report is a pointer-overflow check.
    add_compile_options(-fno-sanitize=pointer-overflow)
  endif()
endif()

# libFuzzer: on by default in the clang sanitizer build, where every library then carries the coverage
# instrumentation the fuzzers steer by (see cmake/Fuzzing.cmake).
set(_fuzz_default OFF)
if(MORVEL_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(_fuzz_default ON)
endif()
option(MORVEL_FUZZ "Build the libFuzzer fuzzers (clang)" ${_fuzz_default})
if(MORVEL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "MORVEL_FUZZ needs clang (libFuzzer)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# ThreadSanitizer, for the tests that involve threads (.ci/run builds them in their own folder).
option(MORVEL_TSAN "Build with ThreadSanitizer" OFF)
if(MORVEL_TSAN)
  if(MORVEL_SANITIZE)
    message(FATAL_ERROR "MORVEL_TSAN and MORVEL_SANITIZE exclude each other")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

find_package(Threads REQUIRED)
