# A whole offline match as the main job: the match played headless from a seed with the seats chosen,
# printed as it goes, with the person at the end screens.
add_library(morvel_match STATIC
  ${CMAKE_CURRENT_LIST_DIR}/SeededMatchRandom.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StoredSettingsKept.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SeatPlan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TouchScript.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MatchTranscript.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResultScreenTapper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NewPlayerHand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OfflineMatch.cpp
)
target_include_directories(morvel_match PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(morvel_match PUBLIC morvel_flags morvel_app morvel_scene morvel_modes morvel_hud morvel_results
  morvel_logic morvel_state morvel_data engine_base engine_scene engine_controls engine_sprites engine_host)
