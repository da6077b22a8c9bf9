# The board camera: pan, zoom, shake and queued camera steps over the board layer.
add_library(morvel_camera STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Camera.cpp
)
target_include_directories(morvel_camera PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(morvel_camera PUBLIC morvel_flags morvel_util engine_base engine_scene)
