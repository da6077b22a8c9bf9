# The lord card widget, the lord card pages of the lord container and the two card-draw reveals, part of
# morvel_lobby.
target_sources(morvel_lobby PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CardLord.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CardSellLordUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CardLordAnimation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../General/CardGeneralAnimation.cpp  # the general reveal, the lord reveal's twin
  ${CMAKE_CURRENT_LIST_DIR}/ChangeLordUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CardComposeUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LordSkillPopUp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LordCardInfomationPopUp.cpp  # the factory's kind 20 (InstallKind)
)
