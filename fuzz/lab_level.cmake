trovik_fuzzer(fuzz_lab_level SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_lab_level.cpp
  DEPS trovik_activities_games_labyrinth)
