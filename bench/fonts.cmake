trovik_bench(bench_fonts SOURCES ${CMAKE_CURRENT_LIST_DIR}/fonts_bench.cpp
             DEPS trovik_engine_pictures trovik_platform_fonts trovik_platform_dib)
