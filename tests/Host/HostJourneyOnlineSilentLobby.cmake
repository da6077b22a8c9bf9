# The journey's online match against a lobby server that stops answering once the journey's player is in
# the waiting room: the second client's quick match gets no answer, and the journey ends at the online
# match's step with the second client's reason, within the step's time-out (never waits for ever), exits 1
# and names the step on standard error.
#   cmake -DMORVEL=<host program> -DOUT=<folder> -P HostJourneyOnlineSilentLobby.cmake
set(quick "a quick match into the waiting room")
set(match "the online match against a second client")
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${MORVEL} --journey --journey-from "${quick}" --lobby-silent-after "${quick}"
  WORKING_DIRECTORY ${OUT} TIMEOUT 240
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "status ${status}, not 1: ${errors}\n${output}")
endif()
if(NOT output MATCHES "journey: the lobby server stops answering\njourney: reached ${quick}\n")
  message(FATAL_ERROR "the lobby server was not silenced after \"${quick}\": ${output}")
endif()
if(NOT output MATCHES "journey: stood at step ${match}: the second client: no answer while the hub's quick match\n")
  message(FATAL_ERROR "the journey did not end at \"${match}\" with the second client's reason: ${output}")
endif()
if(NOT errors MATCHES "morvel: the journey stood at step ${match} \\(")
  message(FATAL_ERROR "standard error does not name the step ${match}: ${errors}")
endif()
