# The board's map objects: castles, library icons, recruiting markers, volcanoes, gardens, chests,
# dice counts and the warp, arrow and close markers, each read from its layout file.
add_library(morvel_models STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Map/MapObjectTables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Map/MapObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Map/MapCastle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Map/MapVolcano.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Map/MapVolcanoGage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Map/MapMarkers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Map/BoardCastles.cpp
)
target_include_directories(morvel_models PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(morvel_models PUBLIC morvel_flags engine_base engine_scene engine_sprites engine_layout
  morvel_util morvel_data)

# The players' pieces and figures, the destination flag and the dice on the board.
target_sources(morvel_models PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PiecesSeams.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Avatar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TargetFlag.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DiceInWorld.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayerLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GamePlayers.cpp
)
target_link_libraries(morvel_models PUBLIC morvel_state morvel_manager morvel_camera)
