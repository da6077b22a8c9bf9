# Benchmarks of the game-server transport: packet framing against memcpy, and a request and reply through
# the message manager and the loopback server against a raw ENet ping-pong. Each prints its ratio.
morvel_add_benchmark(morvel_network_bench ${CMAKE_CURRENT_LIST_DIR}/NetworkBench.cpp)
target_link_libraries(morvel_network_bench PRIVATE morvel_message morvel_network morvel_test_servers
  PkgConfig::ENET)
target_compile_definitions(morvel_network_bench PRIVATE MORVEL_BENCH_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
