trovik_bench(bench_files SOURCES ${CMAKE_CURRENT_LIST_DIR}/files_bench.cpp DEPS trovik_engine_files trovik_platform_files)
