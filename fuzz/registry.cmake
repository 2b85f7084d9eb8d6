trovik_fuzzer(fuzz_registry SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_registry.cpp DEPS trovik_platform_registry)
