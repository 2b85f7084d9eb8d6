trovik_fuzzer(fuzz_cross_level SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_cross_level.cpp
              DEPS trovik_activities_games_crossword)
