# The lord card widget and the lord card pages of the lord container, part of morvel_lobby.
target_sources(morvel_lobby PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CardLord.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CardSellLordUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CardLordAnimation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChangeLordUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CardComposeUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LordSkillPopUp.cpp
)
