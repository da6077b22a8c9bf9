# Shared managers. Later areas append their sources with target_sources(morvel_manager PRIVATE ...).
add_library(morvel_manager STATIC
  ${CMAKE_CURRENT_LIST_DIR}/TextManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NamedTexts.cpp
)
target_include_directories(morvel_manager PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(morvel_manager PUBLIC morvel_flags engine_base engine_platform morvel_util)

# The shared services' managers, listed by their own fragment.
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/ServicesSources.cmake)
  include(${CMAKE_CURRENT_LIST_DIR}/ServicesSources.cmake)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/EffectsSources.cmake)
