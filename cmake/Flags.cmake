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

if(MORVEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options(-fsanitize-ignorelist=${PROJECT_SOURCE_DIR}/cmake/sanitizer-ignorelist.txt)
  else()
    # GCC has no ignore list: the one RapidJSON report is a pointer-overflow check.
    add_compile_options(-fno-sanitize=pointer-overflow)
  endif()
endif()

find_package(Threads REQUIRED)
