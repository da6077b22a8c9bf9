# The host's tour over the shipped assets with one layout broken (a node nobody takes, the one the screen
# needs missing): status 1, the screen named on standard error and marked on the index page, the other
# screens drawn as before.
#   cmake -DMORVEL=<host program> -DASSETS=<built assets> -DFIXTURE=<broken layout> -DOUT=<folder>
#         -P HostTourFault.cmake
file(REMOVE_RECURSE ${OUT})
file(COPY ${ASSETS}/ DESTINATION ${OUT}/assets)
file(COPY_FILE ${FIXTURE} ${OUT}/assets/common/ccbi/AlertPopUp_Text.ccbi)
execute_process(COMMAND ${MORVEL} --quiet --tour ${OUT}/tour --resources ${OUT}/assets --writable ${OUT}/data
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "status ${status}, not 1: ${errors}")
endif()
if(NOT errors MATCHES "morvel: [0-9]+ screens did not open cleanly: [a-z_, ]*alert_text")
  message(FATAL_ERROR "the broken screen is not named on standard error: ${errors}")
endif()
if(NOT output MATCHES "tour: alert_text \\(popup, common/ccbi/AlertPopUp_Text.ccbi\\): FAILED\n(tour:   [^\n]*\n)*tour:   assertion: ")
  message(FATAL_ERROR "the broken screen's line does not say why: ${output}")
endif()
if(NOT output MATCHES "tour: fortress_pay \\(popup, common/ccbi/FortressPayPopUp.ccbi\\): opened cleanly")
  message(FATAL_ERROR "another screen did not open as before: ${output}")
endif()
file(READ ${OUT}/tour/index.html index)
string(FIND "${index}" "<div class=\"screen failed\" id=\"alert_text\">" card)
if(card EQUAL -1)
  message(FATAL_ERROR "the index page does not mark the broken screen")
endif()
foreach(image alert_text fortress_pay play login_startup)
  if(NOT EXISTS ${OUT}/tour/${image}.png)
    message(FATAL_ERROR "no ${image}.png")
  endif()
endforeach()
