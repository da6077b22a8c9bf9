# The general-card widget and the general-card pages (deck, class-up, compose, sell) with the lord card
# information popup: morvel_cardgeneral. The hub's card container builds the pages (LobbyScreens.cpp).
add_library(morvel_cardgeneral STATIC
  ${CMAKE_CURRENT_LIST_DIR}/CardGeneral.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CardGeneralLists.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CardGeneralChange.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CardGeneralSell.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CardGeneralCompose.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CardGeneralClassUp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../../Lobby/CardThumbnail.cpp
)
target_include_directories(morvel_cardgeneral PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(morvel_cardgeneral PUBLIC morvel_flags morvel_lobbyservices morvel_ui morvel_lobbypopups morvel_popupfactory morvel_platformmanagers morvel_services
  morvel_manager morvel_data morvel_util engine_base engine_scene engine_sprites engine_controls engine_layout)
target_link_libraries(morvel_lobby PUBLIC morvel_cardgeneral)
