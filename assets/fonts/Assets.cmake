# The fonts, copied in from the Debian package fonts-liberation2 (installed by scripts/install-deps.sh) and
# shipped under the names the layouts and the code use: Liberation Sans has the metrics of Arial, and so
# of Helvetica, so text measures as the layouts expect.
#   LiberationSans-Regular.ttf -> common/Font/Helvetica.ttf
#   LiberationSans-Bold.ttf    -> common/Font/Helvetica-Bold.ttf
set(_font_outputs)
foreach(_font "LiberationSans-Regular.ttf:Helvetica.ttf" "LiberationSans-Bold.ttf:Helvetica-Bold.ttf")
  string(REPLACE ":" ";" _pair ${_font})
  list(GET _pair 0 _from)
  list(GET _pair 1 _to)
  string(MAKE_C_IDENTIFIER ${_from} _var)
  find_file(MORVEL_FONT_${_var} ${_from} PATHS /usr/share/fonts/truetype/liberation2 NO_DEFAULT_PATH)
  if(NOT MORVEL_FONT_${_var})
    message(FATAL_ERROR "${_from} not found: install fonts-liberation2 (scripts/install-deps.sh)")
  endif()
  set(_out ${MORVEL_ASSET_ROOT}/common/Font/${_to})
  add_custom_command(OUTPUT ${_out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${MORVEL_ASSET_ROOT}/common/Font
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${MORVEL_FONT_${_var}} ${_out}
    DEPENDS ${MORVEL_FONT_${_var}}
    COMMENT "asset common/Font/${_to}"
    VERBATIM)
  list(APPEND _font_outputs ${_out})
endforeach()
add_custom_target(morvel_assets_fonts DEPENDS ${_font_outputs})
add_dependencies(morvel_assets morvel_assets_fonts)
