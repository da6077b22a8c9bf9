# The journey's online match on its own, run twice, each in a folder of its own: a returning player's walk
# goes on after the login at the quick match; a second client meets the player in the waiting room, the
# match is played by both and the game server's rules to its result, both saw the same match, and the
# player is back in the hub. The journey's lines are the same on both runs.
#   cmake -DMORVEL=<host program> -DOUT=<folder> -P HostJourneyOnline.cmake
set(quick "a quick match into the waiting room")
set(match "the online match against a second client")
set(result "the online match's result and back in the lobby")
foreach(run 1 2)
  file(REMOVE_RECURSE ${OUT}/${run})
  file(MAKE_DIRECTORY ${OUT}/${run})
  execute_process(COMMAND ${MORVEL} --journey --journey-from "${quick}" WORKING_DIRECTORY ${OUT}/${run}
    TIMEOUT 300 RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  file(WRITE ${OUT}/${run}/stdout.txt "${output}")
  string(REGEX MATCHALL "journey: [^\n]*\n" lines_${run} "${output}")
  string(JOIN "" lines_${run} ${lines_${run}})
  set(rest "${lines_${run}}")
  foreach(line "journey: reached login with a new account\n" "journey: step 3/[0-9]+ ${quick}\n"
      "journey: the quick match asks for 2 players: the journey's and the second client \\(the data's is for 4\\)\n"
      "journey: tap _btnGameMultiStart\n" "journey: screen waiting room\n" "journey: reached ${quick}\n"
      "journey: room: seat 1 Newcomer owner \\(this player\\)\njourney: room: seat 2 Rival ready\n"
      "journey: tap the waiting room's start\n" "journey: screen match\n" "journey: tap auto play\n"
      "journey: screen result\n" "journey: reached ${match}\n" "journey: screen lobby\n"
      "journey: the match's end: after [0-9]+ rounds"
      "journey: the host's player and the second client saw the same [0-9]+ lines of the match\n"
      "journey: the second client is back in its hub\njourney: reached ${result}\n")
    # Each line is looked for after the one before.
    string(REGEX MATCH "${line}" found "${rest}")
    if(found STREQUAL "")
      message(FATAL_ERROR "run ${run}: no line \"${line}\" in order (status ${status}):\n${lines_${run}}\n${errors}")
    endif()
    string(FIND "${rest}" "${found}" at)
    string(LENGTH "${found}" length)
    math(EXPR at "${at} + ${length}")
    string(SUBSTRING "${rest}" ${at} -1 rest)
  endforeach()
  if(lines_${run} MATCHES "stood at step (${quick}|${match}|${result})")
    message(FATAL_ERROR "run ${run}: the journey stood at an online step:\n${lines_${run}}")
  endif()
endforeach()
if(NOT lines_1 STREQUAL lines_2)
  message(FATAL_ERROR "the two runs differ:\n--- run 1\n${lines_1}\n--- run 2\n${lines_2}")
endif()
