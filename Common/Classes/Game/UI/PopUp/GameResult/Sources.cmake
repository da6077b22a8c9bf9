# The match results: the multiplayer result with its reward casino and rank-up notice, the scenario
# result, the result interlude, the cube reward popup and the older result popup, and the end-of-match
# popups the rules open through the popup factory. Its own library: it reaches the game session and the
# popup factory, which in turn makes these popups by kind.
target_sources(morvel_ui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../../RewardServices.cpp)
add_library(morvel_results STATIC
  ${CMAKE_CURRENT_LIST_DIR}/GameResultRows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LordExpGauge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResultTexts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResultSession.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResultCards.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResultPanels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameResultPopUpMulti.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameResultPopUpCasino.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameResultPopUpCasinoItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameResultRankUp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameResultPopUpSingle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameResultEvent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CubeRewardPopUp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameResultPopUp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MatchResultPopUps.cpp
)
target_include_directories(morvel_results PUBLIC ${PROJECT_SOURCE_DIR})
# morvel_scene and morvel_popupfactory are defined later; the popup factory links this library back
# (a cycle of static libraries, which the linker resolves by repeating them).
target_link_libraries(morvel_results PUBLIC morvel_flags morvel_ui morvel_scene morvel_popupfactory morvel_message
  morvel_comm morvel_manager morvel_data morvel_util engine_base engine_scene engine_sprites engine_controls
  engine_layout)
