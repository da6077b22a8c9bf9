# The match HUD: the HUD and its seat panels, the dice board, the count-down, the HUD's speech bubble and
# emoticon face, the badges, banners and indicators, and the HUD's session over the game session.
add_library(morvel_hud STATIC
  ${CMAKE_CURRENT_LIST_DIR}/HudSession.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HudBanners.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HudBoardPresentation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InGameUiItemUse.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CountDownUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InGameUISpeech.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InGameEmoticon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InGameUiItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InGameUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DiceBoard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameManagerHudSession.cpp
)
target_include_directories(morvel_hud PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(morvel_hud PUBLIC morvel_flags morvel_ui morvel_scene morvel_popupfactory morvel_models
  morvel_maplogic morvel_comm morvel_state morvel_manager morvel_data morvel_util
  engine_base engine_scene engine_sprites engine_controls engine_layout engine_platform)
