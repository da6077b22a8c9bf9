# Runs the host program with screenshots and checks what it saved: each asked frame is a PNG of the
# design resolution (800 x 480), frames are counted from 1, and identical frames give identical files. A
# frame of a match, which draws bands of the largest atlases, is drawn within the deployment's default
# limit of decoded textures without a warning.
#   cmake -DMORVEL=<host program> -DOUT=<folder> -P HostScreenshots.cmake
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${MORVEL} --headless --startup --frames 3 --writable ${OUT}/data
    --screenshot 1:${OUT}/first.png --screenshot 3:${OUT}/last.png --screenshot 3:${OUT}/again.png
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the host failed (${status}): ${output} ${errors}")
endif()
foreach(frame first last again)
  if(NOT EXISTS ${OUT}/${frame}.png)
    message(FATAL_ERROR "no ${frame}.png: ${output}")
  endif()
  # The PNG signature, then the IHDR chunk: width and height, big-endian.
  file(READ ${OUT}/${frame}.png header LIMIT 24 HEX)
  if(NOT header MATCHES "^89504e470d0a1a0a0000000d4948445200000320000001e0$")
    message(FATAL_ERROR "${frame}.png is not an 800 x 480 PNG: ${header}")
  endif()
endforeach()
file(SHA256 ${OUT}/last.png last)
file(SHA256 ${OUT}/again.png again)
if(NOT last STREQUAL again)
  message(FATAL_ERROR "the same frame saved twice gave different files")
endif()
if(NOT output MATCHES "frame 1 saved to .*first.png.*frame 3 saved to .*last.png")
  message(FATAL_ERROR "the host did not report the saved frames: ${output}")
endif()

# The match cannot end in 1000 frames (status 1 says so); what counts is the frame and what was warned.
execute_process(COMMAND ${MORVEL} --headless --frames 1000 --writable ${OUT}/data
    --screenshot 1000:${OUT}/match.png
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT output MATCHES "frame 1000 saved to .*match.png")
  message(FATAL_ERROR "the match frame was not saved (${status}): ${output} ${errors}")
endif()
if(errors MATCHES "warning")
  message(FATAL_ERROR "drawing a match frame warned: ${errors}")
endif()
