trovik_fuzzer(fuzz_funny_layout SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_funny_layout.cpp
  DEPS trovik_activities_learning_english)
