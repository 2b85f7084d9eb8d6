trovik_fuzzer(fuzz_scene_description SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_scene_description.cpp
              DEPS trovik_activities_games_scenes)
