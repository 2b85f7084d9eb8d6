trovik_fuzzer(fuzz_zaba_level SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_zaba_level.cpp
  DEPS trovik_activities_learning_frog_arithmetic)
