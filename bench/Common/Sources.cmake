# Benchmarks of the data core: the data-file cipher against OpenSSL's SEED-128, and table loading
# against the floor of deciphering and parsing alone. Each prints its ratio after the table.
find_package(OpenSSL REQUIRED COMPONENTS Crypto)

morvel_add_benchmark(morvel_data_bench
  ${CMAKE_CURRENT_LIST_DIR}/DataBenchMain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CipherBench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LoadBench.cpp)
target_link_libraries(morvel_data_bench PRIVATE morvel_util morvel_data morvel_manager engine_platform
  OpenSSL::Crypto)

# The game-server transport's benchmarks.
include(${CMAKE_CURRENT_LIST_DIR}/Network.cmake)
