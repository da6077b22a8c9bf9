# The README's journey command, run twice as written, each in a folder of its own: the loopback servers
# start inside the program, the journey reaches every step and exits 0, and its lines are the same on both
# runs (the start-up's lines name the servers' ephemeral ports and are left out of the comparison): its
# matches draw from a seeded source under a clock of their own, whatever the frames the replies took.
#   cmake -DMORVEL=<host program> -DOUT=<folder> -P HostJourney.cmake
foreach(run 1 2)
  file(REMOVE_RECURSE ${OUT}/${run})
  file(MAKE_DIRECTORY ${OUT}/${run})
  execute_process(COMMAND ${MORVEL} --journey WORKING_DIRECTORY ${OUT}/${run}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  file(WRITE ${OUT}/${run}/stdout.txt "${output}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "run ${run}: status ${status}, not 0: ${errors}\n${output}")
  endif()
  string(REGEX MATCHALL "journey: [^\n]*\n" lines_${run} "${output}")
  string(JOIN "" lines_${run} ${lines_${run}})
  foreach(line "journey: step 1/[0-9]+ start-up with a resource patch\n"
      "journey: reached start-up with a resource patch\n" "journey: reached login with a new account\n"
      "journey: reached the story's lessons followed until the lobby is free\n"
      "journey: the lobby server received 1 purchase: coin [0-9]+ -> [0-9]+, experience boosts 0 -> 1\n"
      "journey: reached a purchase in the shop\n" "journey: reached the story map again and back\n"
      "journey: reached a quick match into the waiting room\n" "journey: reached the game left from the lobby\n$")
    if(NOT lines_${run} MATCHES "${line}")
      message(FATAL_ERROR "run ${run}: no line \"${line}\" in order:\n${lines_${run}}")
    endif()
  endforeach()
  if(lines_${run} MATCHES "stood at")
    message(FATAL_ERROR "run ${run}: the journey stood at a step:\n${lines_${run}}")
  endif()
endforeach()
if(NOT lines_1 STREQUAL lines_2)
  message(FATAL_ERROR "the two runs differ:\n--- run 1\n${lines_1}\n--- run 2\n${lines_2}")
endif()
