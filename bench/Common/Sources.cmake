# Benchmarks of the data core: the data-file cipher against OpenSSL's SEED-128, and table loading
# against the floor of deciphering and parsing alone. Each prints its ratio after the table.
find_package(OpenSSL REQUIRED COMPONENTS Crypto)

morvel_add_benchmark(morvel_data_bench
  ${CMAKE_CURRENT_LIST_DIR}/DataBenchMain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CipherBench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LoadBench.cpp)
target_link_libraries(morvel_data_bench PRIVATE morvel_util morvel_data morvel_manager engine_platform
  OpenSSL::Crypto)

# Drawing one 800 x 480 frame of a match screen (board, pieces, HUD) with the engine's renderer.
morvel_add_benchmark(morvel_render_bench
  ${CMAKE_CURRENT_LIST_DIR}/RenderBench.cpp)
target_link_libraries(morvel_render_bench PRIVATE morvel_maplogic engine_render benchmark::benchmark_main)
add_dependencies(morvel_render_bench morvel_assets)
# The game-server transport's benchmarks.
include(${CMAKE_CURRENT_LIST_DIR}/Network.cmake)

# A whole 30-round offline match of four computer players, fast-forwarded headless (the main job's match),
# beside its floor: the same match through the rules alone, with the turn tests' presentation stand-ins.
find_package(GTest REQUIRED)
morvel_add_benchmark(morvel_match_bench ${CMAKE_CURRENT_LIST_DIR}/MatchBench.cpp)
target_link_libraries(morvel_match_bench PRIVATE morvel_match GTest::gtest)
target_include_directories(morvel_match_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
add_dependencies(morvel_match_bench morvel_assets)

# The whole screen tour over the launched application (the host's composition compiled in).
morvel_add_benchmark(morvel_tour_bench ${CMAKE_CURRENT_LIST_DIR}/TourBench.cpp ${PROJECT_SOURCE_DIR}/Host/GameApplication.cpp)
target_link_libraries(morvel_tour_bench PRIVATE morvel_tour)
add_dependencies(morvel_tour_bench morvel_assets)

# The computer policies against each other over many whole matches (figures, not timings): how often each
# ends richest, its perfect throws and fortune cards, its sieges and duels. Run by hand.
add_executable(morvel_policy_stats ${CMAKE_CURRENT_LIST_DIR}/PolicyStats.cpp)
target_link_libraries(morvel_policy_stats PRIVATE morvel_match morvel_flags)
add_dependencies(morvel_policy_stats morvel_assets)

# A whole 30-round online match of four clients and the loopback servers in one process.
morvel_add_benchmark(morvel_online_match_bench ${CMAKE_CURRENT_LIST_DIR}/OnlineMatchBench.cpp)
target_link_libraries(morvel_online_match_bench PRIVATE morvel_online_match)
add_dependencies(morvel_online_match_bench morvel_assets)

# The whole journey of the host program (`morvel --journey`), run as a child process: its CPU time.
morvel_add_benchmark(morvel_journey_bench ${CMAKE_CURRENT_LIST_DIR}/JourneyBench.cpp)
if(TARGET morvel)
  add_dependencies(morvel_journey_bench morvel)
endif()
