# The application layer: the host's data path (later: the application delegate).
add_library(morvel_app STATIC
  ${CMAKE_CURRENT_LIST_DIR}/DataReport.cpp
)
target_include_directories(morvel_app PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(morvel_app PUBLIC morvel_flags engine_base engine_platform morvel_util morvel_manager morvel_data)

# The application delegate: start-up, background and foreground, shutdown.
target_sources(morvel_app PRIVATE ${CMAKE_CURRENT_LIST_DIR}/AppDelegate.cpp)
target_link_libraries(morvel_app PUBLIC morvel_scene morvel_ui morvel_popupfactory engine_host engine_audio
  morvel_message morvel_web morvel_services)

# The platform managers, made at the launch, and the screens' platform interface over them.
target_sources(morvel_app PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PlatformServices.cpp)
target_link_libraries(morvel_app PUBLIC morvel_platformmanagers morvel_message)

# The parts a match is played with, installed into the session at start-up.
target_sources(morvel_app PRIVATE ${CMAKE_CURRENT_LIST_DIR}/MatchParts.cpp)
target_link_libraries(morvel_app PUBLIC morvel_hud morvel_results morvel_online)

# The online services under ServiceSystem, with the login platform's values for their web requests.
target_link_libraries(morvel_app PUBLIC morvel_services morvel_loginui morvel_lobbyservices)
