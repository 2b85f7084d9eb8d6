find_package(SDL2 REQUIRED CONFIG)
trovik_bench(bench_display SOURCES ${CMAKE_CURRENT_LIST_DIR}/display_bench.cpp
  DEPS trovik_engine_display trovik_platform_ddraw SDL2::SDL2)
