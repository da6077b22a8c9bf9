# The game-server transport: wire format, packet framing and cipher, ENet connections; the web requests
# go through morvel_web.
find_package(PkgConfig REQUIRED)
pkg_check_modules(ENET REQUIRED IMPORTED_TARGET GLOBAL libenet)

add_library(morvel_network STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ENetClient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NetworkManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PacketCipher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PayloadReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PayloadWriter.cpp
)
target_include_directories(morvel_network PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(morvel_network PUBLIC morvel_flags engine_base engine_platform morvel_util morvel_web
  Threads::Threads PRIVATE PkgConfig::ENET)

# Web requests, the HTTP downloader and resource patching (morvel_web).
include(${CMAKE_CURRENT_LIST_DIR}/WebSources.cmake)
