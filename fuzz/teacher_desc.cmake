trovik_fuzzer(fuzz_teacher_desc SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_teacher_desc.cpp
  DEPS trovik_activities_learning_word_teacher)
