# JSON, files, the data-file cipher, deployment settings, formatting and sorting helpers.
find_package(RapidJSON REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)

add_library(morvel_util STATIC
  ${CMAKE_CURRENT_LIST_DIR}/DataCryptor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Definitions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DeploymentConfig.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileUtils.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Formatting.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JSONParser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LabelHelpers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SortCompare.cpp
)
target_include_directories(morvel_util PUBLIC ${PROJECT_SOURCE_DIR})
target_include_directories(morvel_util SYSTEM PUBLIC ${RAPIDJSON_INCLUDE_DIRS})
# The formatting helpers read TextManager (morvel_manager) and the sort orders read the tables
# (morvel_data), both of which use JSONParser: these static libraries depend on each other, which CMake
# links in either order.
target_link_libraries(morvel_util PUBLIC morvel_flags engine_base engine_platform engine_sprites engine_controls
  OpenSSL::Crypto
  morvel_manager morvel_data)

# Helpers of the shared services, listed by their own fragment.
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/ServicesSources.cmake)
  include(${CMAKE_CURRENT_LIST_DIR}/ServicesSources.cmake)
endif()
