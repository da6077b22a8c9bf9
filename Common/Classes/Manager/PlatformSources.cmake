# The platform managers: login state and device information, payments and the pending-purchase file,
# the HSP platform, the analytics managers.
add_library(morvel_platformmanagers STATIC
  ${CMAKE_CURRENT_LIST_DIR}/CustomFunctionManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataEyeManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HSPManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlatformManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PurchaseManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/U8SDKManager.cpp
)
target_include_directories(morvel_platformmanagers PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(morvel_platformmanagers PUBLIC morvel_flags morvel_platform morvel_manager morvel_data
  morvel_util engine_platform engine_base)
