# The game server's side of an online match: the match listener and its reply decoding, and the online
# services as the game session and the screens use them (morvel_online).
add_library(morvel_online STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ServerListener.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ServerListenerReplies.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OnlineServiceAdapters.cpp
)
target_include_directories(morvel_online PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(morvel_online PUBLIC morvel_flags morvel_services morvel_message morvel_comm morvel_state
  morvel_data morvel_ui morvel_scene morvel_modes engine_base)
