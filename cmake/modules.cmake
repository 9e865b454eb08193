# Shared build rules. Every library, test, benchmark and fuzz target is made by
# one of these functions, so the flags and the layout rules live in one place.

# Simulation code must round exactly like every other machine in a lockstep
# game: no contraction of a*b+c into fused multiply-adds, no fast-math.
set(SALTMARCH_COMMON_FLAGS -ffp-contract=off -fno-fast-math)
set(SALTMARCH_WARNINGS -Wall -Wextra -Wpedantic -Wconversion -Wshadow
    -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual)
if(SALTMARCH_WERROR)
  list(APPEND SALTMARCH_WARNINGS -Werror)
endif()

if(SALTMARCH_SANITIZE)
  # float-cast-overflow is not part of "undefined" on GCC; an out-of-range
  # float-to-int cast is exactly the bug we want to hear about.
  set(SALTMARCH_SAN_FLAGS -fsanitize=address,undefined,float-cast-overflow
      -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${SALTMARCH_SAN_FLAGS})
  add_link_options(${SALTMARCH_SAN_FLAGS})
endif()
add_compile_options(${SALTMARCH_COMMON_FLAGS})
if(SALTMARCH_FUZZ)
  # Coverage for every library the fuzz targets link, not only the targets.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

function(saltmarch_flags target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    return()
  endif()
  target_compile_options(${target} PRIVATE ${SALTMARCH_WARNINGS})
endfunction()

# saltmarch_library(NAME dir [RECURSE] DEPS ...): one library from the sources
# of a folder; header-only folders become interface libraries.
function(saltmarch_library name)
  cmake_parse_arguments(ARG "RECURSE" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    saltmarch_flags(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# saltmarch_tests(LIBS ...): one GoogleTest program per *_test.cpp in the
# calling folder, named after its folder and file.
function(saltmarch_tests)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  find_package(GTest REQUIRED)
  include(GoogleTest)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" prefix "${rel}")
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  foreach(source ${tests})
    get_filename_component(stem ${source} NAME_WE)
    set(target test_${prefix}_${stem})
    add_executable(${target} ${source})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(${target} PRIVATE
      SALTMARCH_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      SALTMARCH_BINARY_DIR="${PROJECT_BINARY_DIR}")
    saltmarch_flags(${target})
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      PROPERTIES ENVIRONMENT "SALTMARCH_BINARY_DIR=${PROJECT_BINARY_DIR}")
  endforeach()
endfunction()

# saltmarch_benchmarks(<prefix> LIBS ...): one Google Benchmark program per
# bench/<prefix>_*.cpp.
function(saltmarch_benchmarks prefix)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  file(GLOB benches CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${prefix}_*.cpp)
  foreach(source ${benches})
    get_filename_component(stem ${source} NAME_WE)
    add_executable(bench_${stem} ${source})
    target_link_libraries(bench_${stem} PRIVATE ${ARG_LIBS} benchmark::benchmark)
    saltmarch_flags(bench_${stem})
  endforeach()
endfunction()

# saltmarch_fuzzers(<prefix> LIBS ...): one libFuzzer program per
# fuzz/<prefix>_*.cpp; its seed corpus is fuzz/corpus/<stem>/.
function(saltmarch_fuzzers prefix)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB fuzzers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${prefix}_*.cpp)
  foreach(source ${fuzzers})
    get_filename_component(stem ${source} NAME_WE)
    add_executable(fuzz_${stem} ${source})
    target_link_libraries(fuzz_${stem} PRIVATE ${ARG_LIBS})
    target_compile_options(fuzz_${stem} PRIVATE -fsanitize=fuzzer)
    target_link_options(fuzz_${stem} PRIVATE -fsanitize=fuzzer)
  endforeach()
endfunction()
