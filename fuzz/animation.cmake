trovik_fuzzer(fuzz_animation SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_animation.cpp DEPS trovik_framework_scene)
