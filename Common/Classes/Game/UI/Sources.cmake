# The UI framework: the popup, page and panel bases, the scroll list, the generic alert popups, the
# notice dialog, and the seams the screens use (the scene flow and the online services).
add_library(morvel_ui STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ScreenFlow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OnlineServices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PopUp/CountDownWidget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PopUp/PopUpBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PopUp/TwoButtonPopUp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PopUp/IngamePopUpMessage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PopUp/LoadingStatus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PopUp/UIPageBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PopUp/UISceneBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PopUp/ScrollLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PopUp/Alert/AlertPopUp_Text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PopUp/Alert/AlertPopUp_Image.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PopUp/Alert/AlertPopUp_Input.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NoticePopUp/NoticePopUpUI.cpp
)
target_include_directories(morvel_ui PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(morvel_ui PUBLIC morvel_flags morvel_manager morvel_data morvel_util
  engine_base engine_scene engine_sprites engine_controls engine_layout)

# The tutorial overlay, the tutorial match's popups, the loading-dice popup, the tutorial skip question
# and the scenario intro.
target_sources(morvel_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Tutorial/SystemTutorialUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Tutorial/TutorialPopUp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Tutorial/TutorialQuiz.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Tutorial/TutorialSummary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Tutorial/TutorialText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PopUp/TutorialAlertPopup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PopUp/LoadingDicePopUp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SingleScenario/SelectScenarioIntro.cpp
)
# The tutorial help reads the match's records of the local player's generals.
target_link_libraries(morvel_ui PUBLIC morvel_state)
# The match HUD (its own library, morvel_hud).
include(${CMAKE_CURRENT_LIST_DIR}/InGame/Sources.cmake)
# The match results (and the reward services next to the online services).
include(${CMAKE_CURRENT_LIST_DIR}/PopUp/GameResult/Sources.cmake)
# The match popups (their own fragment).
include(${CMAKE_CURRENT_LIST_DIR}/PopUp/MatchPopUpSources.cmake)
# The lobby's popups and the match loading page (their own fragment).
include(${CMAKE_CURRENT_LIST_DIR}/PopUp/LobbyPopUpSources.cmake)
