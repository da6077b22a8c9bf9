# The screen tour: every scene, page and popup drawn to an image, with an index page.
find_package(PNG REQUIRED)
add_library(morvel_tour STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ScreenTour.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TourImage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TourIndex.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TourScreens.cpp
)
target_include_directories(morvel_tour PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(morvel_tour PUBLIC morvel_flags morvel_match morvel_app morvel_scene morvel_login morvel_hud
  morvel_results morvel_popupfactory morvel_ui morvel_data morvel_manager engine_render engine_layout engine_sprites
  engine_scene engine_platform engine_base PRIVATE PNG::PNG)
