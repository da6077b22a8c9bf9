# Loading the shipped sample set (run with MORVEL_BUILD_DIR set to the build folder).
morvel_add_benchmark(morvel_tables_bench ${CMAKE_CURRENT_LIST_DIR}/TablesBench.cpp)
target_link_libraries(morvel_tables_bench PRIVATE morvel_data)
add_dependencies(morvel_tables_bench morvel_assets)
