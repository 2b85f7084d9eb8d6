trovik_fuzzer(fuzz_archive SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_archive.cpp DEPS trovik_engine_files)
