# The unification campaign's screen, its map and region cells and its mission, reward, completion and ranking popups.
# Part of morvel_lobby.
target_sources(morvel_lobby PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LobbyDadivEdRules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LobbyDadivEdUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LobbyDadivedItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LobbyDadivedMap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LobbyDadivedPopup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LobbyDadivedPopupRank.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LobbyDadivedRewardPopups.cpp
)
