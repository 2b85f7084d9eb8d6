trovik_fuzzer(fuzz_counting_layout SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_counting_layout.cpp
  DEPS trovik_activities_learning_counting)
