# The hub's face to the online services, apart so that the login screens that install the network one
# need not link the hub: morvel_lobbyservices.
add_library(morvel_lobbyservices STATIC
  ${CMAKE_CURRENT_LIST_DIR}/LobbyServices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NetworkSinglePlay.cpp
)
target_include_directories(morvel_lobbyservices PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(morvel_lobbyservices PUBLIC morvel_flags morvel_ui morvel_services morvel_message
  morvel_manager morvel_data engine_base morvel_online)

# The lobby hub, its top bar, the card containers and the stand-ins of the lobby screens other areas
# build: morvel_lobby.
add_library(morvel_lobby STATIC
  ${CMAKE_CURRENT_LIST_DIR}/LobbyScreens.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LobbyStandIns.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UserInfoUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LobbyUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LobbyUIStates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LobbyUIPages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LobbyUIPopups.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LobbyUIMain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UIScene/CardMenuUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UIScene/GeneralMenuUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UIScene/LordMenuUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Vip/LobbyVipPopUp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Vip/LobbyVipPopUpItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Friend/LobbyFriendInfo.cpp
  # The scenario selection page (lobby page 1).
  ${CMAKE_CURRENT_LIST_DIR}/../SingleScenario/SelectScenarioUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../SingleScenario/SelectScenarioWidgets.cpp
  # The multiplayer waiting room (the room layer's screen).
  ${CMAKE_CURRENT_LIST_DIR}/../GameRoom/GameRoomUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../GameRoom/GameRoomUIBubble.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../GameRoom/GameRoomUIItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UIScene/ItemMenuUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Item/Cube/CubeUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Item/Cube/CubeRewardItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Item/Cup/SelectCupPopUp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Item/Cup/CupItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Item/Cup/DiceCupPreviewUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Item/Dice/SelectDicePopUp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Item/Dice/DiceItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../PopUp/Promotion/PromotionPopUpLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../PopUp/Promotion/EventPopUp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Shop/ShopMenuUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Shop/ShopListUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Shop/ShopButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Shop/U8CashPurchase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Shop/PendingPurchases.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../GameRoom/InviteFriendUI.cpp
)
target_include_directories(morvel_lobby PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(morvel_lobby PUBLIC morvel_flags morvel_lobbyservices morvel_lobbypopups morvel_ui morvel_scene morvel_services morvel_popupfactory
  morvel_message morvel_manager morvel_data morvel_util engine_base engine_scene engine_sprites engine_controls
  engine_layout engine_platform)
# The lord card widget and pages (Common/Classes/Game/UI/Card/Lord).
include(${CMAKE_CURRENT_LIST_DIR}/../Card/Lord/Sources.cmake)
# The collection book and its toast.
include(${CMAKE_CURRENT_LIST_DIR}/BookShelfSources.cmake)
