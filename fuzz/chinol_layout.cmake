trovik_fuzzer(fuzz_chinol_layout SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_chinol_layout.cpp
  DEPS trovik_activities_games_board_game)
