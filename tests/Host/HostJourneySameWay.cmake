# The README's journey command, run twice, each in a folder of its own: its matches draw from a seeded source
# under a clock of their own, so both runs take the same way and print the same lines, whatever the frames
# the servers' replies took. Both go past the shop's purchase, the collection book and the story map; where
# a run stands (a later step no way leads to yet) it stands on both.
#   cmake -DMORVEL=<host program> -DOUT=<folder> -P HostJourneySameWay.cmake
set(last_needed "the story map again and back")
foreach(run 1 2)
  file(REMOVE_RECURSE ${OUT}/${run})
  file(MAKE_DIRECTORY ${OUT}/${run})
  execute_process(COMMAND ${MORVEL} --journey WORKING_DIRECTORY ${OUT}/${run} TIMEOUT 280
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  file(WRITE ${OUT}/${run}/stdout.txt "${output}")
  if(NOT status EQUAL 0 AND NOT status EQUAL 1)
    message(FATAL_ERROR "run ${run}: status ${status}: ${errors}\n${output}")
  endif()
  string(REGEX MATCHALL "journey: [^\n]*\n" lines_${run} "${output}")
  string(JOIN "" lines_${run} ${lines_${run}})
  foreach(line "journey: reached the story's lessons followed until the lobby is free\n"
      "journey: the lobby server received 1 purchase: coin [0-9]+ -> [0-9]+, experience boosts 0 -> 1\n"
      "journey: reached a purchase in the shop\n" "journey: reached ${last_needed}\n")
    if(NOT lines_${run} MATCHES "${line}")
      message(FATAL_ERROR "run ${run}: no line \"${line}\":\n${lines_${run}}")
    endif()
  endforeach()
endforeach()
if(NOT lines_1 STREQUAL lines_2)
  message(FATAL_ERROR "the two runs differ:\n--- run 1\n${lines_1}\n--- run 2\n${lines_2}")
endif()
