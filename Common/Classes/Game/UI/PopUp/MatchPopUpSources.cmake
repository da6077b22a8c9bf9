# The popups of a match (battles, turn order, fortress, casino, artifice and board-event results,
# betting, player information, winning conditions), appended to the UI framework's library.
target_sources(morvel_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Match/LayoutMembers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Match/MatchPopUpBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Match/MatchPopUpContext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Battle/BattleSelectPopUp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Battle/BattleManToManPopUp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Battle/BattleSiegePopUp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DeFeatPopup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RSPPopUp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Alert/ArtificeAlertBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Alert/AlertPopUp_Artifice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Alert/AlertPopUp_ArtificeSwapCastle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Alert/AlertPopUp_ArtificeTakeCastle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Alert/AlertPopUp_ArtificeDegradeCastle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Alert/AlertPopUp_LibraryResult.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Alert/AlertPopUp_GardenResult.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Alert/AlertPopUp_ExhaustedAll.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Alert/AlertPopUp_MapWarp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Alert/AlertPopUp_Upgrade.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CasinoPopUp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DecideTurn/DecideTurnItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DecideTurn/DecideTurnPopUp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Fortress/FortressManagementPopUp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Fortress/FortressPayPopUp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Fortress/FortressInformationPopUp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SelectArtificeTargetPopUp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UserBettingPopUp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UserInformationPopUp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WinningCondition/WinningConditionItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WinningCondition/WinningConditionPopUp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Battle/BattleChoiceSlots.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Battle/BattleChoicePopUpBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Battle/BattleOffensePopUp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Battle/BattleDefensePopUp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Battle/BattleResultPopUp.cpp
)
# The battle rules (siege damage), the match state and the board the popups read.
target_link_libraries(morvel_ui PUBLIC morvel_logic morvel_maplogic morvel_state morvel_comm)
