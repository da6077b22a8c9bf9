# The rules of a match computed on the device.
add_library(morvel_logic STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Battle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BattleResult.cpp
)
target_include_directories(morvel_logic PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(morvel_logic PUBLIC morvel_flags morvel_state morvel_comm engine_base)
