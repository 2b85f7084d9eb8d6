trovik_bench(bench_vfs SOURCES ${CMAKE_CURRENT_LIST_DIR}/vfs_bench.cpp DEPS trovik_engine_files trovik_archive_writer)
