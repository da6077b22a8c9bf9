# The sound list, copied as is: assets/sound/soundlist.json -> common/sound/soundlist.json.
set(_sound_out ${MORVEL_ASSET_ROOT}/common/sound/soundlist.json)
add_custom_command(OUTPUT ${_sound_out}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${MORVEL_ASSET_ROOT}/common/sound
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_SOURCE_DIR}/sound/soundlist.json ${_sound_out}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/sound/soundlist.json
  COMMENT "sound list"
  VERBATIM)
add_custom_target(morvel_assets_sound DEPENDS ${_sound_out})
add_dependencies(morvel_assets morvel_assets_sound)
