# Engine benchmarks.
morvel_add_benchmark(engine_frame_bench Engine/FrameBench.cpp)
target_link_libraries(engine_frame_bench PRIVATE engine_scene engine_base)
