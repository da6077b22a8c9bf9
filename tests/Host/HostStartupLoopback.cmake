# The README's start-up command, run as written in a folder of its own: the loopback servers start inside
# the program, the start-up goes on through the login screen's nickname and lord panels to the lobby, the
# lobby starts up on the lobby server's answers, and the program exits 0 without a warning.
#   cmake -DMORVEL=<host program> -DOUT=<folder> -P HostStartupLoopback.cmake
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${MORVEL} --startup --loopback WORKING_DIRECTORY ${OUT}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "status ${status}, not 0: ${errors}\n${output}")
endif()
if(NOT output MATCHES "start-up: screen login\n(.*\n)?start-up: screen nickname\n(.*\n)?start-up: screen lord\n(.*\n)?start-up: screen lobby\n")
  message(FATAL_ERROR "the screens were not reached in order: ${output}")
endif()
# The lobby runs on the network services after the login: its start-up's list requests reach the lobby
# server, and it shows the account the servers made for the new player.
if(NOT output MATCHES "start-up: screen lobby\n(.*\n)?start-up: lobby idle: Newcomer, user [1-9][0-9]*, network services; the lobby server received 1 mail list and 1 friend list requests\n")
  message(FATAL_ERROR "the lobby did not start up on the lobby server's answers: ${output}")
endif()
if(errors MATCHES "warning|error")
  message(FATAL_ERROR "the run warned: ${errors}")
endif()
