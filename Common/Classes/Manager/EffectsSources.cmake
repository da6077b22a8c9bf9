# Board effects, speech bubbles and achievement alarms (appended to morvel_manager).
target_sources(morvel_manager PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Effect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EffectManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Speech.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpeechManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AchievementAlarmManager.cpp
)
target_link_libraries(morvel_manager PUBLIC engine_layout engine_scene engine_sprites)
