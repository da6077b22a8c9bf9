# The lobby hub, its top bar, the card containers, the stand-ins of the lobby screens other areas build
# and the hub's face to the online services: morvel_lobby.
add_library(morvel_lobby STATIC
  ${CMAKE_CURRENT_LIST_DIR}/LobbyServices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LobbyScreens.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LobbyStandIns.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UserInfoUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LobbyUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LobbyUIStates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LobbyUIPages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LobbyUIPopups.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LobbyUIMain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UIScene/CardMenuUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UIScene/GeneralMenuUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UIScene/LordMenuUI.cpp
)
target_include_directories(morvel_lobby PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(morvel_lobby PUBLIC morvel_flags morvel_ui morvel_scene morvel_services morvel_popupfactory
  morvel_message morvel_manager morvel_data morvel_util engine_base engine_scene engine_sprites engine_controls
  engine_layout engine_platform)
