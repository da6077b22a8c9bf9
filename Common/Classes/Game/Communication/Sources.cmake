# The match communicator and the reply records.
add_library(morvel_comm STATIC
  ${CMAKE_CURRENT_LIST_DIR}/GameCommunicator.cpp
)
target_include_directories(morvel_comm PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(morvel_comm PUBLIC morvel_flags morvel_state engine_base Threads::Threads)
