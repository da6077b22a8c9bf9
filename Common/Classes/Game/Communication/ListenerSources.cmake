# The rules of a match answered on the device: the listeners of the match communicator.
add_library(morvel_listeners STATIC
  ${CMAKE_CURRENT_LIST_DIR}/LocalListener.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScenarioListener.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TutorialListener.cpp
)
target_include_directories(morvel_listeners PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(morvel_listeners PUBLIC morvel_flags morvel_comm morvel_logic morvel_maplogic morvel_state
  morvel_data engine_base)
