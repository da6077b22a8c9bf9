# DataManager, the table accessors and the table classes (listed by Data/TableSources.cmake).
add_library(morvel_data STATIC
  ${CMAKE_CURRENT_LIST_DIR}/DataCalculator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataManager.cpp
)
target_include_directories(morvel_data PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(morvel_data PUBLIC morvel_flags engine_base engine_platform morvel_util morvel_manager)
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/TableSources.cmake)
  include(${CMAKE_CURRENT_LIST_DIR}/TableSources.cmake)
endif()
