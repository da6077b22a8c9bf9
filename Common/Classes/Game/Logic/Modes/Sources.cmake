# The rules of the online match and of the single-player modes: the scenario stages and the scripted tutorials, the tutorial
# computer's script, and their popups, dialogs and overlay over the popup factory.
add_library(morvel_modes STATIC
  ${CMAKE_CURRENT_LIST_DIR}/GameLogic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScenarioGameLogic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScenarioWinning.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TutorialGameLogic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TutorialStepScript.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SingleMatchUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SingleMatchControllers.cpp
)
target_include_directories(morvel_modes PUBLIC ${PROJECT_SOURCE_DIR})
# The HUD's library reaches the game session, which makes these rules: a cycle of static libraries, which
# the linker resolves by repeating them.
target_link_libraries(morvel_modes PUBLIC morvel_flags morvel_logic morvel_ui morvel_hud morvel_popupfactory morvel_state
  morvel_comm morvel_maplogic morvel_manager morvel_data morvel_util engine_base engine_scene)
