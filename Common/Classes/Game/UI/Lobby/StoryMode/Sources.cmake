# The story mode's screens: the world screen and its map, the area map and its cells, the stage popup and
# the friends popup. Part of morvel_lobby (the hub opens them; they return to the hub).
target_sources(morvel_lobby PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/StoryModeCommon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StoryWorldMap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StoryWorldUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StoryAreaMapItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StoryAreaMap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StoryStagePopUp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StoryFriendPopUp.cpp
)
