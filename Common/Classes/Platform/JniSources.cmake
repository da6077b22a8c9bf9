# The natives of the game's Java classes and the library's load hook and renderer start. They sit above
# everything (the renderer's start launches the application), so only the game's shared library links
# them (Common/CMakeLists.txt).
add_library(morvel_jni STATIC
  ${CMAKE_CURRENT_LIST_DIR}/JniEntryPoints.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NativeCallbacks.cpp
)
target_include_directories(morvel_jni PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(morvel_jni PUBLIC morvel_flags morvel_app morvel_login morvel_web morvel_message
  morvel_platformmanagers morvel_platform engine_sprites)
