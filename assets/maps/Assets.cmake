# The sample boards (written by tools/gen_boards.py) copied as is: assets/maps/<board>.tmx -> map/<board>.tmx,
# where the stage table's map names resolve, and the map objects' atlas description -> common/Atlas/.
set(_board_names board_01 board_02 board_03 board_tutorial)
set(_board_outputs)
foreach(_board IN LISTS _board_names)
  set(_in ${CMAKE_CURRENT_SOURCE_DIR}/maps/${_board}.tmx)
  set(_out ${MORVEL_ASSET_ROOT}/map/${_board}.tmx)
  add_custom_command(OUTPUT ${_out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${MORVEL_ASSET_ROOT}/map
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_in} ${_out}
    DEPENDS ${_in}
    COMMENT "board ${_board}.tmx"
    VERBATIM)
  list(APPEND _board_outputs ${_out})
endforeach()
set(_map_atlas_out ${MORVEL_ASSET_ROOT}/common/Atlas/map_set.plist)
add_custom_command(OUTPUT ${_map_atlas_out}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${MORVEL_ASSET_ROOT}/common/Atlas
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_SOURCE_DIR}/maps/map_set.plist ${_map_atlas_out}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/maps/map_set.plist
  COMMENT "atlas map_set.plist"
  VERBATIM)
add_custom_target(morvel_assets_maps DEPENDS ${_board_outputs} ${_map_atlas_out})
add_dependencies(morvel_assets morvel_assets_maps)
# The map objects' layouts have their own fragment next to the other layouts; included from here until
# the asset list names it.
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/ccbi/MapObjects.cmake)
  include(${CMAKE_CURRENT_SOURCE_DIR}/ccbi/MapObjects.cmake)
endif()
