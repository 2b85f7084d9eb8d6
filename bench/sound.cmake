trovik_bench(bench_sound SOURCES ${CMAKE_CURRENT_LIST_DIR}/sound_bench.cpp DEPS trovik_platform_dsound)
