# The lobby's people screens: the friend page and its rows, the friend search, the mailbox,
# the achievement banner, the achievements page, the ranking page: morvel_social.
add_library(morvel_social STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Friend/SocialTexts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Friend/LobbyPlayerListItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Friend/LobbyUIFriend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Friend/FindFriendItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Friend/FindFriendUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MailBox/MailBoxItemUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MailBox/MailBoxUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Achievement/AchievementPopUpUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Achievement/LobbyAchievementItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Achievement/LobbyAchievementUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Ranking/LobbyRankingItems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Ranking/LobbyRankingUI.cpp
)
target_include_directories(morvel_social PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(morvel_social PUBLIC morvel_flags morvel_lobbyservices morvel_loginui morvel_services
  morvel_platformmanagers morvel_ui morvel_message morvel_manager morvel_data morvel_util engine_base
  engine_scene engine_sprites engine_controls engine_layout engine_platform)
# The hub opens them.
target_link_libraries(morvel_lobby PUBLIC morvel_social)
