# The host told to draw the tour into a folder that cannot be written: status 1 with the reason, and
# nothing written anywhere (no images, no index page, no writable folder, nothing in the working folder).
#   cmake -DMORVEL=<host program> -DOUT=<scratch folder> -P HostTourBadFolder.cmake
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/work)
file(WRITE ${OUT}/a-file "not a folder\n")
execute_process(COMMAND ${MORVEL} --tour ${OUT}/a-file/tour --writable ${OUT}/work/data
  WORKING_DIRECTORY ${OUT}/work
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "status ${status}, not 1: ${output} ${errors}")
endif()
if(NOT errors MATCHES "morvel: cannot write the tour to ${OUT}/a-file/tour: ")
  message(FATAL_ERROR "no reason on standard error: ${errors}")
endif()
file(GLOB_RECURSE written LIST_DIRECTORIES true ${OUT}/*)
list(SORT written)
if(NOT written STREQUAL "${OUT}/a-file;${OUT}/work")
  message(FATAL_ERROR "the host wrote something: ${written}")
endif()
