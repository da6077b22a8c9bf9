# The map objects' layout files (written by tools/gen_boards.py), copied as is:
# assets/ccbi/MapObjects/<Name>.ccbi -> common/ccbi/<Name>.ccbi.
include_guard(GLOBAL)
set(_map_object_layouts Z_MapCastle MapVolcano Z_MapRecruiting MapGarden InGameBox MapDiceCount MapBookIcon
  Z_MapArrowEffect MapArrowBottomEffect Z_MapCloseEffect Z_MapDankiEffect Z_MapDankiClick)
set(_map_object_outputs)
foreach(_layout IN LISTS _map_object_layouts)
  set(_in ${CMAKE_CURRENT_SOURCE_DIR}/ccbi/MapObjects/${_layout}.ccbi)
  set(_out ${MORVEL_ASSET_ROOT}/common/ccbi/${_layout}.ccbi)
  add_custom_command(OUTPUT ${_out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${MORVEL_ASSET_ROOT}/common/ccbi
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_in} ${_out}
    DEPENDS ${_in}
    COMMENT "layout ${_layout}.ccbi"
    VERBATIM)
  list(APPEND _map_object_outputs ${_out})
endforeach()
add_custom_target(morvel_assets_map_objects DEPENDS ${_map_object_outputs})
add_dependencies(morvel_assets morvel_assets_map_objects)
