# ".av" film writer: a library for tests and fixtures, and the trovik-mkav tool.
pkg_check_modules(TROVIK_AVCODEC_ENC REQUIRED IMPORTED_TARGET libavcodec libavutil)
add_library(trovik_movie_writer STATIC
  ${CMAKE_CURRENT_LIST_DIR}/movie/av_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/movie/av_encode.cpp)
target_include_directories(trovik_movie_writer PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_options(trovik_movie_writer PRIVATE ${TROVIK_WARNINGS})
target_link_libraries(trovik_movie_writer PUBLIC PkgConfig::TROVIK_AVCODEC_ENC)

add_executable(trovik-mkav ${CMAKE_CURRENT_LIST_DIR}/movie/mkav.cpp)
target_compile_options(trovik-mkav PRIVATE ${TROVIK_WARNINGS})
target_link_libraries(trovik-mkav PRIVATE trovik_movie_writer)
