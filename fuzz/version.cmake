trovik_fuzzer(fuzz_version SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_version.cpp DEPS trovik_platform_version)
