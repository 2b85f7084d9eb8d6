# Build helpers shared by every folder. Each source folder declares its own
# library in a small CMakeLists.txt; the sources are picked up by glob.

set(TROVIK_WARNINGS -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)

set(TROVIK_SAN_FLAGS "")
if(TROVIK_SANITIZE)
  set(TROVIK_SAN_FLAGS -fsanitize=${TROVIK_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
endif()
if(TROVIK_FUZZ)
  list(APPEND TROVIK_SAN_FLAGS -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
endif()
if(TROVIK_SAN_FLAGS)
  add_compile_options(${TROVIK_SAN_FLAGS})
  if(TROVIK_SANITIZE)
    add_link_options(-fsanitize=${TROVIK_SANITIZE})
  endif()
  if(TROVIK_FUZZ)
    add_link_options(-fsanitize=address,undefined)
  endif()
endif()

# Every folder below `dir` that has a CMakeLists.txt, to any depth.
function(trovik_add_subdirectories dir)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS
       RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/${dir}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(l ${lists})
    get_filename_component(d ${l} DIRECTORY)
    add_subdirectory(${PROJECT_SOURCE_DIR}/${d} ${PROJECT_BINARY_DIR}/${d})
  endforeach()
endfunction()

# trovik_library(<target> [DEPS targets...] [SYSTEM libs...])
# A static library of the *.cpp files of the current folder.
function(trovik_library target)
  cmake_parse_arguments(A "" "" "DEPS;SYSTEM" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  file(GLOB hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(srcs)
    add_library(${target} STATIC ${srcs} ${hdrs})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(${target} PRIVATE ${TROVIK_WARNINGS})
    target_link_libraries(${target} PUBLIC ${A_DEPS} ${A_SYSTEM})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${A_DEPS} ${A_SYSTEM})
  endif()
endfunction()

# trovik_test(<target> [SOURCES files...] [DEPS targets...] [LABELS labels...])
# One GoogleTest binary of the *.cpp files of the current test folder.
# Tests run with the state, data and documents folders inside the build tree.
function(trovik_test target)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  if(A_SOURCES)
    # Sources named but not written yet are left out until they exist.
    set(srcs "")
    foreach(f ${A_SOURCES})
      if(IS_ABSOLUTE ${f})
        set(path ${f})
      else()
        set(path ${CMAKE_CURRENT_SOURCE_DIR}/${f})
      endif()
      if(EXISTS ${path})
        list(APPEND srcs ${path})
      endif()
    endforeach()
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT srcs)
    return()
  endif()
  add_executable(${target} ${srcs})
  target_compile_options(${target} PRIVATE ${TROVIK_WARNINGS})
  target_link_libraries(${target} PRIVATE ${A_DEPS} trovik_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  set(home ${CMAKE_CURRENT_BINARY_DIR}/${target}.home)
  file(MAKE_DIRECTORY ${home})
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${home}
    PROPERTIES
      LABELS "${A_LABELS}"
      ENVIRONMENT "TROVIK_STATE_DIR=${home}/state;TROVIK_DATA_DIR=${home}/data;TROVIK_DOCUMENTS_DIR=${home}/documents;SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy"
    DISCOVERY_TIMEOUT 60)
endfunction()

# trovik_fuzzer(<name> SOURCES files... DEPS targets...)
function(trovik_fuzzer name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_compile_options(${name} PRIVATE ${TROVIK_WARNINGS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${A_DEPS})
endfunction()

# trovik_bench(<name> SOURCES files... DEPS targets...)
function(trovik_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_compile_options(${name} PRIVATE ${TROVIK_WARNINGS})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark)
endfunction()
