trovik_fuzzer(fuzz_wav SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_wav.cpp DEPS trovik_engine_sound)
