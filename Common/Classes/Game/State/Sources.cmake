# The match state: records, container, writer, and the random and clock seam of the rules.
add_library(morvel_state STATIC
  ${CMAKE_CURRENT_LIST_DIR}/GameRecords.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataGameTableSource.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GamePlayingData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MatchRandom.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WritableGameDataAccessor.cpp
)
target_include_directories(morvel_state PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(morvel_state PUBLIC morvel_flags engine_base morvel_data)
