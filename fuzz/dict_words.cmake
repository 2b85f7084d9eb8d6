trovik_fuzzer(fuzz_dict_words SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_dict_words.cpp
              DEPS trovik_activities_learning_dictionary)
