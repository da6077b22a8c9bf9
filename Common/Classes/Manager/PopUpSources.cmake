# The popup factory: popups by kind (appended to nothing; its own library, after the UI it builds).
add_library(morvel_popupfactory STATIC
  ${CMAKE_CURRENT_LIST_DIR}/PopUpManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../Game/UI/PopUp/Match/FactoryMatchPopUps.cpp
)
target_include_directories(morvel_popupfactory PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(morvel_popupfactory PUBLIC morvel_flags morvel_ui morvel_util engine_layout engine_scene)
# The popups of the match results.
if(TARGET morvel_results)
  target_link_libraries(morvel_popupfactory PUBLIC morvel_results)
endif()
# The lobby's popups made by kind (the ranking reward).
if(TARGET morvel_lobbypopups)
  target_link_libraries(morvel_popupfactory PUBLIC morvel_lobbypopups)
endif()
