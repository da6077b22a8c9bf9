# The board of a match: path graph, walking, fortresses, shops and zones, and the board report.
include_guard(GLOBAL)
add_library(morvel_maplogic STATIC
  ${CMAKE_CURRENT_LIST_DIR}/MapLogic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MapLogicMarkers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataBoardTables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BoardReport.cpp
)
target_include_directories(morvel_maplogic PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(morvel_maplogic PUBLIC morvel_flags morvel_state morvel_data morvel_util morvel_models
  engine_base engine_scene engine_sprites engine_tilemap)
