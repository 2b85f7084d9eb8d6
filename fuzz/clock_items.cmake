trovik_fuzzer(fuzz_clock_items SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_clock_items.cpp
  DEPS trovik_activities_learning_clock)
