# Shared services: sound, the busy spinner and the small state holders (appended to morvel_manager).
target_sources(morvel_manager PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Sound.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IndicatorManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StoryModeManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UserInfoManager.cpp
)
target_link_libraries(morvel_manager PUBLIC engine_scene engine_sprites engine_audio morvel_data)
