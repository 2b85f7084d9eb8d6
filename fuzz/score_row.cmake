trovik_fuzzer(fuzz_score_row SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_score_row.cpp DEPS trovik_framework_menus)
