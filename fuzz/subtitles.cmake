trovik_fuzzer(fuzz_subtitles SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_subtitles.cpp
              DEPS trovik_activities_creative_films)
