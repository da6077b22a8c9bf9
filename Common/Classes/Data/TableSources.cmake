# The game tables, added to morvel_data.
target_sources(morvel_data PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Tables/TableBindings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Tables/MatchTables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Tables/CardTables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Tables/LobbyTables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Tables/SampleDataCheck.cpp)
