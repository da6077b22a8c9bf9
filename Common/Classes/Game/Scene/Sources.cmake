# The game session, match loading, the scenes and their container layers.
add_library(morvel_scene STATIC
  ${CMAKE_CURRENT_LIST_DIR}/GameManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameLogicFactory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameResourceLoader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MapTileLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameScenes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ContainerLayers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BoardPresentation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LocalAccountProfile.cpp
)
target_include_directories(morvel_scene PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(morvel_scene PUBLIC morvel_flags morvel_ui morvel_lobbypopups morvel_modes morvel_logic morvel_listeners morvel_comm
  morvel_state morvel_maplogic morvel_models morvel_camera morvel_message morvel_manager morvel_data morvel_util
  engine_base engine_scene engine_sprites engine_tilemap engine_layout)
