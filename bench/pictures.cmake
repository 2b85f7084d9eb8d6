find_package(SDL2 REQUIRED CONFIG)
trovik_bench(bench_pictures SOURCES ${CMAKE_CURRENT_LIST_DIR}/pictures_bench.cpp
             DEPS trovik_engine_pictures SDL2::SDL2)
