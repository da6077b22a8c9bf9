# The journey against a lobby server that stops answering once the login is over: the journey does not
# wait for ever; it ends at a later step within that step's time-out, exits 1 and names the step on
# standard error.
#   cmake -DMORVEL=<host program> -DOUT=<folder> -P HostJourneySilentLobby.cmake
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${MORVEL} --journey --lobby-silent-after "login with a new account"
  WORKING_DIRECTORY ${OUT} TIMEOUT 240
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "status ${status}, not 1: ${errors}\n${output}")
endif()
if(NOT output MATCHES "journey: the lobby server stops answering\njourney: reached login with a new account\n")
  message(FATAL_ERROR "the lobby server was not silenced after the login: ${output}")
endif()
if(NOT output MATCHES "journey: stood at step ([^:\n]+): not reached within its time-out of [0-9]+ frames\n")
  message(FATAL_ERROR "the journey did not end at a step's time-out: ${output}")
endif()
set(step "${CMAKE_MATCH_1}")
if(step MATCHES "start-up|login")
  message(FATAL_ERROR "it stood at a step before the silence: ${step}")
endif()
if(NOT errors MATCHES "morvel: the journey stood at step ${step} \\(")
  message(FATAL_ERROR "standard error does not name the step ${step}: ${errors}")
endif()
