# The start-up layer of the login scene and its patch progress panel: morvel_login.
include_guard(GLOBAL)

# The application's version name on hosts without a platform layer to tell it.
set(MORVEL_APP_VERSION_NAME "1.0.0" CACHE STRING "the version name the host reports for the application")

add_library(morvel_login STATIC
  ${CMAKE_CURRENT_LIST_DIR}/LoginLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LoginPlatform.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PatchGuideUI.cpp
)
target_include_directories(morvel_login PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_definitions(morvel_login PRIVATE MORVEL_APP_VERSION_NAME="${MORVEL_APP_VERSION_NAME}")
target_link_libraries(morvel_login PUBLIC morvel_flags morvel_web morvel_ui morvel_scene morvel_message
  morvel_manager morvel_data morvel_util engine_base engine_scene engine_sprites engine_layout engine_platform)

# The login screens (the platform login, the e-mail login and join, the HSP and the second platform's
# login), the terms and language popups, and what they share: the platform login state, the stored login
# settings, the local web pages, the servers' account as the screens see it: morvel_loginui.
add_library(morvel_loginui STATIC
  ${CMAKE_CURRENT_LIST_DIR}/HSPLoginUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KakaoLoginUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LoginForms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LoginLanguagePopUp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LoginSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LoginUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NetworkAccount.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlatformLoginState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TermsUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebPages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZeltoLoginUI.cpp
)
target_include_directories(morvel_loginui PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(morvel_loginui PUBLIC morvel_flags morvel_login morvel_lobbyservices morvel_services morvel_online morvel_platformmanagers
  morvel_platform morvel_ui morvel_message morvel_manager morvel_data morvel_util engine_base engine_scene
  engine_sprites engine_controls engine_layout engine_platform OpenSSL::Crypto)
