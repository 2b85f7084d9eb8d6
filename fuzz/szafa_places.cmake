trovik_fuzzer(fuzz_szafa_places SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_szafa_places.cpp
  DEPS trovik_activities_games_dress_up)
