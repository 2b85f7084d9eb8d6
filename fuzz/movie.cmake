trovik_fuzzer(fuzz_movie SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_movie.cpp DEPS trovik_engine_video)
