# The message manager: notification queue, observers, connections and the request builders.
add_library(morvel_message STATIC
  ${CMAKE_CURRENT_LIST_DIR}/MessageManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MessageManagerAccountRequests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MessageManagerCardsRequests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MessageManagerLobbyRequests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MessageManagerMatchRequests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MessageManagerRoomRequests.cpp
)
target_include_directories(morvel_message PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(morvel_message PUBLIC morvel_flags engine_base morvel_network morvel_manager morvel_util)
