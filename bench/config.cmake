trovik_bench(bench_config SOURCES ${CMAKE_CURRENT_LIST_DIR}/config_bench.cpp DEPS trovik_engine_config)
