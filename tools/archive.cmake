# The archive writer (used by tests, fuzz seeds and benchmarks) and the tool
# that packs a folder into an archive.
file(GLOB trovik_archive_writer_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/archive/*.cpp)
add_library(trovik_archive_writer STATIC ${trovik_archive_writer_sources})
target_include_directories(trovik_archive_writer PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_options(trovik_archive_writer PRIVATE ${TROVIK_WARNINGS})
target_link_libraries(trovik_archive_writer PUBLIC trovik_platform_crt)

add_executable(trovik-pack ${CMAKE_CURRENT_LIST_DIR}/archive/pack/trovik_pack.cpp)
target_compile_options(trovik-pack PRIVATE ${TROVIK_WARNINGS})
target_link_libraries(trovik-pack PRIVATE trovik_archive_writer)
