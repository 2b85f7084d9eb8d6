trovik_fuzzer(fuzz_stretch_dib SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_stretch_dib.cpp DEPS trovik_platform_gdi)
