# The journey against a lobby server that stops answering once the first story stage has started: the
# journey does not wait for ever. The stage is played on the device, but the hub it comes back to cannot
# finish its start-up without the lobby: the journey ends at that step, which the journey with a lobby
# that answers does reach, within the step's time-out, exits 1 and names the step on standard error.
#   cmake -DMORVEL=<host program> -DOUT=<folder> -P HostJourneySilentLobby.cmake
set(silent_after "the first story stage started from the story map")
set(needs_lobby "back in the lobby after the story stage")
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${MORVEL} --journey --lobby-silent-after "${silent_after}"
  WORKING_DIRECTORY ${OUT} TIMEOUT 240
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "status ${status}, not 1: ${errors}\n${output}")
endif()
if(NOT output MATCHES "journey: the lobby server stops answering\njourney: reached ${silent_after}\n")
  message(FATAL_ERROR "the lobby server was not silenced after \"${silent_after}\": ${output}")
endif()
if(NOT output MATCHES "journey: stood at step ([^:\n]+): not reached within its time-out of [0-9]+ frames\n")
  message(FATAL_ERROR "the journey did not end at a step's time-out: ${output}")
endif()
set(step "${CMAKE_MATCH_1}")
if(NOT step STREQUAL "${needs_lobby}")
  message(FATAL_ERROR "it stood at \"${step}\", not at the step that waits for the lobby, \"${needs_lobby}\"")
endif()
if(NOT errors MATCHES "morvel: the journey stood at step ${step} \\(")
  message(FATAL_ERROR "standard error does not name the step ${step}: ${errors}")
endif()
