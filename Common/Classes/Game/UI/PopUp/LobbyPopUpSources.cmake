# The lobby's popups and the match loading page: morvel_lobbypopups.
add_library(morvel_lobbypopups STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Lobby/LoadingGame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Lobby/AttendancePopUpItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Lobby/AttendancePopUp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Lobby/LobbyPopUpBuff.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Lobby/LobbyPopUpEnergy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Lobby/CardChargePopUp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Lobby/LevelupPopUpUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Lobby/LobbyRankingRewardPopUp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Lobby/CupPopupUpgradeResult.cpp
)
target_include_directories(morvel_lobbypopups PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(morvel_lobbypopups PUBLIC morvel_flags morvel_ui morvel_services morvel_state
  morvel_manager morvel_data morvel_util engine_base engine_scene engine_sprites engine_controls engine_layout)
