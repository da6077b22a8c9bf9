# The online services (account, lobby, room) under ServiceSystem, their reply layouts and the saved
# session: morvel_services.
add_library(morvel_services STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Account.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AccountLogin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AccountReplies.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AccountRewards.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AccountTimers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameLobby.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameLobbyReplies.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameLobbyRequests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameRoom.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ServiceSystem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SessionFile.cpp
)
target_include_directories(morvel_services PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(morvel_services PUBLIC morvel_flags morvel_message morvel_network morvel_data
  morvel_manager morvel_util engine_platform engine_base OpenSSL::Crypto)
