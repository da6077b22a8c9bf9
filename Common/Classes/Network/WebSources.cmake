# Web requests, the HTTP downloader and resource patching: morvel_web.
# Included once, whichever list includes it first.
include_guard(GLOBAL)

add_library(morvel_web STATIC
  ${CMAKE_CURRENT_LIST_DIR}/HttpDownloader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PatchFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PatchInstaller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResourcePatchList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResourceUpdater.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebCipher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebClient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebProtocol.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebReplies.cpp
)
target_include_directories(morvel_web PUBLIC ${PROJECT_SOURCE_DIR})
# It uses only the network layer's shared definitions (NetworkDefinitions.h): the network layer links it.
target_link_libraries(morvel_web PUBLIC morvel_flags morvel_util engine_network engine_zip engine_platform
  engine_scene engine_base)
