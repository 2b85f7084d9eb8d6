trovik_fuzzer(fuzz_sets_exercise SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_sets_exercise.cpp
  DEPS trovik_activities_learning_sets)
