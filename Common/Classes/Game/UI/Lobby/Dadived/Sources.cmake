# The unification campaign's popups: the mission popup and the ranking popup. Part of morvel_lobby.
target_sources(morvel_lobby PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LobbyDadivedPopup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LobbyDadivedPopupRank.cpp
)
