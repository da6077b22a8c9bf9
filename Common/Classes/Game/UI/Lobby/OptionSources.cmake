# The options popups, the web pages with their title bar and the help icon, and the guide overlay:
# morvel_options.
add_library(morvel_options STATIC
  ${CMAKE_CURRENT_LIST_DIR}/GuideUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OptionRows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OptionUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OptionUIU8.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Help/HelpIcon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Help/HtmlTopUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Help/CustomerServicePopup.cpp
)
target_include_directories(morvel_options PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(morvel_options PUBLIC morvel_flags morvel_loginui morvel_services morvel_platformmanagers
  morvel_platform morvel_ui morvel_message morvel_manager morvel_data morvel_util engine_base engine_scene
  engine_sprites engine_controls engine_layout engine_platform)
# The hub opens the options popups and the web pages.
target_link_libraries(morvel_lobby PUBLIC morvel_options)
