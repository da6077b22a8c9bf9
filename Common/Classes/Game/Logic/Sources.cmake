# The rules of a match: the battle rules computed on the device, and the turn state machine with its
# reply queue, fortune event and seat controllers; the artifices and the special-cell choices below.
add_library(morvel_logic STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Battle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BattleResult.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReplyDataQueue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameObjectSet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MatchPresentation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TurnTables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MatchTrace.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DiceEvent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayerLogic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NetworkPlayerLogic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameLogicBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameLogicTurn.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameLogicCell.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameLogicFinish.cpp
)
target_include_directories(morvel_logic PUBLIC ${PROJECT_SOURCE_DIR})
# The board (morvel_maplogic) is defined after this fragment; CMake resolves the name at generation.
target_link_libraries(morvel_logic PUBLIC morvel_flags morvel_state morvel_comm morvel_maplogic morvel_manager
  morvel_data morvel_util engine_base engine_platform engine_scene)

# The artifices (the hand and the seventeen cards) and the special-cell choices; their count-downs use
# the session's count-down widget, read from its layout.
target_sources(morvel_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Artifice/ArtificeTables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Artifice/BoardChoice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Artifice/ChoiceCountDown.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Artifice/Artifice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Artifice/ArtificeEvent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Artifice/DefenceArtifice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Artifice/OffenceArtifice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Artifice/FortressOffenceArtifice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Artifice/ForeignFortressArtifice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Artifice/TakeFortressArtifice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Artifice/SwapFortressArtifice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Artifice/DegradeFortressArtifice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Artifice/SupportArtifice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Artifice/WarpArtifice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Artifice/UpgradeFotressArtifice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Artifice/CellInterface.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Artifice/WarpCellInterface.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Artifice/UpgradeCellInterface.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Artifice/RecruitingCellInterface.cpp
)
target_link_libraries(morvel_logic PUBLIC morvel_ui engine_layout)

# The controllers that decide for a seat: the computer players with their four policies, the local
# player through popups and its automatic play, and the rules they decide by.
target_sources(morvel_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PolicyRules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SeatPolicy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PolicyTables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AIPlayerLogic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AIPlayerLogicState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TutorialAIPlayerLogicState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LocalPlayerLogic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LocalPlayerLogicWithAI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AutoLocalPlayerLogicState.cpp
)
