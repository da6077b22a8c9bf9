# The atlases (descriptions and textures, written by tools/gen_atlases.py), copied as is to common/Atlas/.
set(_atlas_names battle_set card_set dice_set icon_set indicator_set ingame_set lobby_set popup_set)
set(_atlas_outputs)
set(_atlas_files)
foreach(_atlas IN LISTS _atlas_names)
  list(APPEND _atlas_files ${_atlas}.plist ${_atlas}.png)
endforeach()
foreach(_file IN LISTS _atlas_files)
  set(_in ${CMAKE_CURRENT_SOURCE_DIR}/Atlas/${_file})
  set(_out ${MORVEL_ASSET_ROOT}/common/Atlas/${_file})
  add_custom_command(OUTPUT ${_out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${MORVEL_ASSET_ROOT}/common/Atlas
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_in} ${_out}
    DEPENDS ${_in}
    COMMENT "atlas ${_file}"
    VERBATIM)
  list(APPEND _atlas_outputs ${_out})
endforeach()
add_custom_target(morvel_assets_atlas DEPENDS ${_atlas_outputs})
add_dependencies(morvel_assets morvel_assets_atlas)
