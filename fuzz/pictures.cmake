trovik_fuzzer(fuzz_bmp SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_bmp.cpp DEPS trovik_engine_pictures)
trovik_fuzzer(fuzz_png SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_png.cpp DEPS trovik_engine_pictures)
trovik_fuzzer(fuzz_jpeg SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_jpeg.cpp DEPS trovik_engine_pictures)
