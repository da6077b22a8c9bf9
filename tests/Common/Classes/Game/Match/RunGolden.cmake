# Plays one golden match with the main command and compares what it printed with the committed transcript.
#   cmake -DMORVEL=<host> -DNAME=<case> -DARGS=<arguments;...> -DGOLDEN_DIR=<folder> -DOUT=<folder>
#         -P RunGolden.cmake
# With MORVEL_UPDATE_GOLDEN=1 in the environment the transcript is written instead (tools/update_match_goldens.sh).
file(MAKE_DIRECTORY ${OUT})
set(actual ${OUT}/${NAME}.txt)
set(golden ${GOLDEN_DIR}/${NAME}.txt)
execute_process(COMMAND ${MORVEL} --quiet --writable ${OUT}/${NAME}-data ${ARGS}
  WORKING_DIRECTORY ${GOLDEN_DIR}
  RESULT_VARIABLE status OUTPUT_FILE ${actual} ERROR_FILE ${OUT}/${NAME}.err)
if(NOT status EQUAL 0)
  # What it said, and the last lines it printed: where the match stood (a tutorial names its step).
  file(READ ${OUT}/${NAME}.err errors)
  file(STRINGS ${actual} printed)
  list(LENGTH printed count)
  if(count GREATER 8)
    math(EXPR first "${count} - 8")
    list(SUBLIST printed ${first} 8 printed)
  endif()
  list(JOIN printed "\n" last)
  message(FATAL_ERROR "the match ${NAME} did not end properly (status ${status}):\n${errors}\n"
    "its last lines (the match is in ${actual}):\n${last}")
endif()
if("$ENV{MORVEL_UPDATE_GOLDEN}" STREQUAL "1")
  file(COPY_FILE ${actual} ${golden})
  message(STATUS "wrote ${golden}")
  return()
endif()
if(NOT EXISTS ${golden})
  message(FATAL_ERROR "no transcript ${golden}; write it with tools/update_match_goldens.sh")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${golden} ${actual} RESULT_VARIABLE differs)
if(differs)
  execute_process(COMMAND diff -u ${golden} ${actual} OUTPUT_VARIABLE changes)
  string(SUBSTRING "${changes}" 0 6000 changes)
  message(FATAL_ERROR "the match ${NAME} differs from its transcript (the match is in ${actual}):\n${changes}")
endif()
