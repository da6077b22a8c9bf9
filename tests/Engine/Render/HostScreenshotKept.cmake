# A screenshot the host cannot write whole leaves the file that was there as it was, leaves no partial
# file beside it, and makes the host exit with status 1. The write is made to fail by a limit on the
# size of the files the host may write (1 KiB: smaller than any frame's PNG).
#   cmake -DMORVEL=<host program> -DOUT=<folder> -P HostScreenshotKept.cmake
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
set(old "the picture that was there\n")
file(WRITE ${OUT}/shot.png "${old}")
execute_process(
  COMMAND bash -c "trap '' XFSZ; ulimit -f 1; exec \"$0\" --headless --startup --frames 3 --writable \"$1\" --screenshot 2:\"$2\""
    ${MORVEL} ${OUT}/data ${OUT}/shot.png
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "the host gave status ${status}, not 1: ${output} ${errors}")
endif()
file(READ ${OUT}/shot.png now)
if(NOT now STREQUAL old)
  message(FATAL_ERROR "the file that was there was changed by the failed screenshot")
endif()
file(GLOB left ${OUT}/shot.png?*)
if(left)
  message(FATAL_ERROR "the failed screenshot left ${left}")
endif()
if(NOT errors MATCHES "no screenshot of frame 2 in .*shot.png")
  message(FATAL_ERROR "the host did not report the screenshot not taken: ${errors}")
endif()
