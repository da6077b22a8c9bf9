# morvel_add_fuzz_target(NAME <name> SOURCES <files...> [LIBS <targets...>] [CORPUS <folders or files...>]
#                        [DEPENDS <targets...>])
#
# One fuzz target of a decoder of outside input: SOURCES define LLVMFuzzerTestOneInput (and, optionally,
# LLVMFuzzerInitialize). In every build:
#   fuzz_<name>          a plain program that replays the inputs it is given (tests/Fuzz/FuzzReplayMain.cpp),
#                        registered with CTest as fuzz_<name> (label "fuzz") replaying CORPUS;
# with MORVEL_FUZZ (the clang sanitizer build):
#   fuzz/<name>_fuzzer   the libFuzzer program, and fuzz/<name>.corpus listing the CORPUS seeds, one per line,
#                        which tests/Fuzz/run-fuzzers.sh runs.
# The corpus is the folder corpus/<name> next to the calling CMakeLists.txt when it exists (inputs kept
# from fuzzing: crashes turned into tests), then CORPUS: seed folders or files, from the shipped assets
# where there are any. DEPENDS names targets that produce seeds. Every target gets MORVEL_FUZZ_SOURCE_DIR, MORVEL_FUZZ_BUILD_DIR and
# MORVEL_FUZZ_DEPLOYMENT_CONFIG (the deployment configuration the shipped data files are enciphered under).
function(morvel_add_fuzz_target)
  cmake_parse_arguments(F "" "NAME" "SOURCES;LIBS;CORPUS;DEPENDS" ${ARGN})
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${F_NAME})
    list(PREPEND F_CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${F_NAME})
  endif()
  if(NOT F_NAME OR NOT F_SOURCES OR NOT F_CORPUS)
    message(FATAL_ERROR "morvel_add_fuzz_target: NAME, SOURCES and a corpus (corpus/<name> or CORPUS) are required")
  endif()
  set(objects fuzz_${F_NAME}_objects)
  add_library(${objects} OBJECT ${F_SOURCES})
  target_link_libraries(${objects} PUBLIC ${F_LIBS} morvel_flags)
  target_include_directories(${objects} PRIVATE ${PROJECT_SOURCE_DIR}/tests/Fuzz ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${objects} PRIVATE
    MORVEL_FUZZ_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    MORVEL_FUZZ_BUILD_DIR="${PROJECT_BINARY_DIR}"
    MORVEL_FUZZ_DEPLOYMENT_CONFIG="${MORVEL_DEPLOYMENT_CONFIG_FILE}")

  add_executable(fuzz_${F_NAME} ${PROJECT_SOURCE_DIR}/tests/Fuzz/FuzzReplayMain.cpp $<TARGET_OBJECTS:${objects}>)
  target_link_libraries(fuzz_${F_NAME} PRIVATE ${F_LIBS} morvel_flags)
  add_test(NAME fuzz_${F_NAME} COMMAND fuzz_${F_NAME} ${F_CORPUS})
  set_tests_properties(fuzz_${F_NAME} PROPERTIES LABELS fuzz TIMEOUT 300)
  if(F_DEPENDS)
    add_dependencies(fuzz_${F_NAME} ${F_DEPENDS})
  endif()

  if(MORVEL_FUZZ)
    add_executable(fuzz_${F_NAME}_fuzzer $<TARGET_OBJECTS:${objects}>)
    target_link_libraries(fuzz_${F_NAME}_fuzzer PRIVATE ${F_LIBS} morvel_flags)
    target_link_options(fuzz_${F_NAME}_fuzzer PRIVATE -fsanitize=fuzzer)
    set_target_properties(fuzz_${F_NAME}_fuzzer PROPERTIES
      RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz OUTPUT_NAME ${F_NAME}_fuzzer)
    if(F_DEPENDS)
      add_dependencies(fuzz_${F_NAME}_fuzzer ${F_DEPENDS})
    endif()
    string(REPLACE ";" "\n" seeds "${F_CORPUS}")
    file(WRITE ${PROJECT_BINARY_DIR}/fuzz/${F_NAME}.corpus "${seeds}\n")
  endif()
endfunction()
