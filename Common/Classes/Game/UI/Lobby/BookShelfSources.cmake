# The collection book's screens and its toast, part of morvel_lobby.
target_sources(morvel_lobby PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LobbyBookShelfAchievementPopup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LobbyAlarmToasts.cpp
)
target_sources(morvel_lobby PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LobbyBookShelf.cpp
)
