# Shared build rules. Every library, test, benchmark and fuzz target is made by
# one of these functions, so the flags and the layout rules live in one place.

# Simulation code must round exactly like every other machine in a lockstep
# game: no contraction of a*b+c into fused multiply-adds, no fast-math.
set(SALTMARCH_COMMON_FLAGS -ffp-contract=off -fno-fast-math)
set(SALTMARCH_WARNINGS -Wall -Wextra -Wpedantic -Wconversion -Wshadow
    -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # clang blames every std::stable_sort for the deprecated
  # get_temporary_buffer that GCC 12's library calls inside it; GCC's own
  # build still reports deprecated calls of ours.
  list(APPEND SALTMARCH_WARNINGS -Wno-deprecated-declarations)
  # clang's -Wconversion also warns of every signed/unsigned change, which
  # GCC's leaves out in C++: both compilers warn of the same conversions.
  list(APPEND SALTMARCH_WARNINGS -Wno-sign-conversion)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12 at -O3 sees an overlapping copy in std::string's own operator+
  # ("text" + std::move(s)) inlined into a caller, where none can be.
  list(APPEND SALTMARCH_WARNINGS -Wno-restrict)
endif()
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

# The saved records' codecs and the JSON engine's tests compile to units of
# gigabytes each (several under ASan): at most SALTMARCH_HEAVY_JOBS of them
# compile or link at once, whatever -j says, so that a parallel build on a
# machine of 8 GB does not run out of memory. Every other unit takes the free
# jobs. Targets in these folders, and targets elsewhere linking a library made
# in them, go to the pool.
set(SALTMARCH_HEAVY_JOBS 4 CACHE STRING
    "Compiles and links of the saved-record and JSON targets that may run at once")
set(SALTMARCH_HEAVY_DIRS game/saved game/json tests/game/saved tests/game/json)
set_property(GLOBAL APPEND PROPERTY JOB_POOLS saltmarch_heavy=${SALTMARCH_HEAVY_JOBS})

function(saltmarch_heavy_dir dir out)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
  set(heavy FALSE)
  foreach(prefix ${SALTMARCH_HEAVY_DIRS})
    if(rel STREQUAL prefix OR rel MATCHES "^${prefix}/")
      set(heavy TRUE)
    endif()
  endforeach()
  set(${out} ${heavy} PARENT_SCOPE)
endfunction()

# saltmarch_pool(target [libraries...]): puts the target in the heavy pool
# when it is made in a heavy folder or links a library that is.
function(saltmarch_pool target)
  saltmarch_heavy_dir(${CMAKE_CURRENT_SOURCE_DIR} heavy)
  foreach(library ${ARGN})
    if(NOT heavy AND TARGET ${library})
      get_target_property(imported ${library} IMPORTED)
      if(NOT imported)
        get_target_property(dir ${library} SOURCE_DIR)
        saltmarch_heavy_dir(${dir} heavy)
      endif()
    endif()
  endforeach()
  if(heavy)
    set_target_properties(${target} PROPERTIES
      JOB_POOL_COMPILE saltmarch_heavy JOB_POOL_LINK saltmarch_heavy)
  endif()
endfunction()

function(saltmarch_flags target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    return()
  endif()
  target_compile_options(${target} PRIVATE ${SALTMARCH_WARNINGS})
  saltmarch_pool(${target})
endfunction()

# A batched library compiles its sources eight to a unit: the units of a
# batch instantiate the same templates of the record engine, the scene's
# tables and the standard library once instead of each on its own, which
# takes about half of their compile away. A file of a batch sees the internal
# names of the files before it, so a file that defines a name another file of
# its library defines too is compiled alone (the ALONE list of
# saltmarch_library); a name that meets another in a batch stops the build.
# ./run.sh's preset and both builds of ./test.sh batch the libraries (the
# two builds of ./test.sh with warnings as errors, so a name that meets
# another fails CI). Only the debug build compiles each file alone, so a file
# that lacks an include it needs fails there; in a batch the files before it
# may hide the fault.
option(SALTMARCH_UNITY "Compile the batched libraries' sources eight to a unit" OFF)

# saltmarch_library(NAME dir [RECURSE] [SOURCES file ...] [UNITY] DEPS ...
#                   [PCH header ... | PCH_FROM library] [ALONE glob ...]): one
# library from the sources of a folder, or from the SOURCES named (a folder
# built as several libraries); header-only folders become interface
# libraries. With SALTMARCH_PCH the PCH headers (paths from the project's
# root) are parsed once for the whole library: most of a simulation unit's
# compile is parsing the scene's headers. PCH_FROM takes another library's
# precompiled header, compiled with the same flags, instead of parsing the
# same headers again. With SALTMARCH_UNITY a UNITY library is batched, but
# for the ALONE sources (globs from the library's folder): files that define
# an internal name which another file of the library defines too.
function(saltmarch_library name)
  cmake_parse_arguments(ARG "RECURSE;UNITY" "PCH_FROM" "DEPS;PRIVATE_DEPS;PCH;SOURCES;ALONE" ${ARGN})
  if(ARG_SOURCES)
    set(sources ${ARG_SOURCES})
  elseif(ARG_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    saltmarch_flags(${name})
    # Coverage for every library the fuzz targets link, not only the targets;
    # tests, benchmarks and programs are never fuzzed, and the instrumentation
    # would only make them larger and slower to build and run.
    if(SALTMARCH_FUZZ)
      target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
    if(SALTMARCH_PCH AND ARG_PCH)
      list(TRANSFORM ARG_PCH PREPEND ${PROJECT_SOURCE_DIR}/)
      target_precompile_headers(${name} PRIVATE ${ARG_PCH})
    elseif(SALTMARCH_PCH AND ARG_PCH_FROM)
      target_precompile_headers(${name} REUSE_FROM ${ARG_PCH_FROM})
    endif()
    if(SALTMARCH_UNITY AND ARG_UNITY)
      set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
      list(TRANSFORM ARG_ALONE PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
      file(GLOB alone ${ARG_ALONE})
      if(alone)
        set_source_files_properties(${alone} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# Every simulation and saved-game unit parses the scene's headers (and each
# test GoogleTest's) before a line of its own: with SALTMARCH_PCH they are
# parsed once per library, and once for the tests, which share one header.
# Both builds of ./test.sh and the build of ./run.sh use it (it takes more
# than half of a build's processor time away); the debug build still compiles
# each unit from its own includes, so a missing include shows there.
option(SALTMARCH_PCH "Precompile the headers that the game's libraries and tests share" OFF)
# Every game test but the JSON engine's takes the tests' header: the screens',
# sound and network tests include the scene too, and parsing it and GoogleTest
# was most of their compile. The engine's tests declare record types of their
# own under the game's names.
set(SALTMARCH_PCH_DIRS tests/game/scene tests/game/saved tests/game/app tests/game/ui tests/game/render
  tests/game/net tests/game/audio tests/game/assets tests/game/settings tests/game/platform)

function(saltmarch_test_pch target)
  if(NOT SALTMARCH_PCH)
    return()
  endif()
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(prefix ${SALTMARCH_PCH_DIRS})
    if(rel STREQUAL prefix OR rel MATCHES "^${prefix}/")
      target_precompile_headers(${target} REUSE_FROM saltmarch_test_pch)
      # The header was compiled with the scene's libraries, fmt among them,
      # and g++ refuses it where fmt's definitions are missing.
      target_link_libraries(${target} PRIVATE fmt::fmt)
      return()
    endif()
  endforeach()
endfunction()

# Under the sanitizers the tests' own units are compiled unoptimised: most of
# a test unit's compile went into optimising test bodies that run once, while
# the game's code that they call keeps the build's optimisation in its
# libraries. The test programs' precompiled header takes the same flag, or
# clang would refuse it. The LONG programs, whose runs set the length of a
# ctest run, keep the build's optimisation, and so parse their own headers.
set(SALTMARCH_TEST_FLAGS "")
if(SALTMARCH_SANITIZE)
  set(SALTMARCH_TEST_FLAGS -O0)
endif()

# The synthetic world the tests open is written once for each ctest run, by
# the fixture that tests/support defines; the tests of every program linking
# the world library require it and find the folder in SALTMARCH_SYNTHETIC_WORLD.
set(SALTMARCH_SYNTHETIC_WORLD_DIR ${PROJECT_BINARY_DIR}/tests/synthetic_world)

# The test programs' files, and the test-side writers' libraries, batched
# eight to a unit: a folder's test files instantiate the same GoogleTest,
# scene and standard templates, and under the sanitizers emitting each unit's
# own copies of them was most of a test unit's compile. A file of a batch sees
# the internal names of the files before it, so the files of one program
# define no internal name twice; a file that must keep a name of its own is
# compiled apart (APART), and a name that meets another stops the build. The
# asan preset batches; the debug build compiles each file alone, so a missing
# include still shows there. The test-side writers' libraries are libraries:
# SALTMARCH_UNITY batches them too, so the release build batches what its
# check-value printer links.
option(SALTMARCH_UNITY_TESTS "Compile the test programs' files eight to a unit" OFF)
set(SALTMARCH_UNITY_TESTS_BATCH 8)

# saltmarch_test_batches(target [file ...]): batches a test program's sources
# under SALTMARCH_UNITY_TESTS, a test-side library's under either option, but
# for the files named, which are compiled each as a unit of its own.
function(saltmarch_test_batches target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(type ${target} TYPE)
  list(LENGTH sources count)
  set(batched ${SALTMARCH_UNITY_TESTS})
  if(type STREQUAL "STATIC_LIBRARY" AND SALTMARCH_UNITY)
    set(batched ON)
  endif()
  if(NOT batched OR count LESS 2)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON
    UNITY_BUILD_BATCH_SIZE ${SALTMARCH_UNITY_TESTS_BATCH})
  if(ARGN)
    set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endfunction()

# saltmarch_tests(LIBS ... [LONG stem ...] [ALONE stem ...] [APART stem ...]): the GoogleTest
# programs of the *_test.cpp files in the calling folder. The files of a
# folder share one program, test_<folder>: every test program is one more link
# of the whole game under the sanitizers, and one more listing of its tests
# when ctest starts, and each test still runs in a process of its own. A LONG
# file keeps a program of its own (test_<folder>_<file>), whose tests start
# first: on a fresh checkout ctest has no timings yet and would otherwise
# start a minute-long test last, with every core idle but one. An ALONE file
# keeps its own program too, for what it does to the whole process: it
# replaces a library function at link time, or sets the sanitizers' options.
# An APART file stays in the folder's program but out of its batches.
# saltmarch_test_target(<variable> <stem>) names the program that a file's
# tests are built into, for the folder's own dependencies and definitions.
function(saltmarch_tests)
  cmake_parse_arguments(ARG "" "" "LIBS;LONG;ALONE;APART" ${ARGN})
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" prefix "${rel}")
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  set(stems "")
  set(shared "")
  foreach(source ${tests})
    get_filename_component(stem ${source} NAME_WE)
    list(APPEND stems ${stem})
    if(stem IN_LIST ARG_LONG)
      saltmarch_test_program(test_${prefix}_${stem} "${source}" "${ARG_LIBS}" 1000)
      set(target test_${prefix}_${stem})
    elseif(stem IN_LIST ARG_ALONE)
      saltmarch_test_program(test_${prefix}_${stem} "${source}" "${ARG_LIBS}" 0)
      set(target test_${prefix}_${stem})
    else()
      list(APPEND shared ${source})
      set(target test_${prefix})
    endif()
    set_property(DIRECTORY PROPERTY saltmarch_test_target_${stem} ${target})
  endforeach()
  foreach(stem ${ARG_LONG} ${ARG_ALONE} ${ARG_APART})
    if(NOT stem IN_LIST stems)
      message(FATAL_ERROR "saltmarch_tests: no ${stem}.cpp in ${CMAKE_CURRENT_SOURCE_DIR}")
    endif()
  endforeach()
  if(shared)
    saltmarch_test_program(test_${prefix} "${shared}" "${ARG_LIBS}" 0)
    list(TRANSFORM ARG_APART PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    list(TRANSFORM ARG_APART APPEND .cpp)
    saltmarch_test_batches(test_${prefix} ${ARG_APART})
  endif()
endfunction()

function(saltmarch_test_target out stem)
  get_property(target DIRECTORY PROPERTY saltmarch_test_target_${stem})
  if(NOT target)
    message(FATAL_ERROR "saltmarch_test_target: no ${stem}.cpp in ${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  set(${out} ${target} PARENT_SCOPE)
endfunction()

# saltmarch_test_program(target sources libraries cost): one GoogleTest
# program and the ctest tests it lists.
function(saltmarch_test_program target sources libs cost)
  find_package(GTest REQUIRED)
  include(GoogleTest)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${libs} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE
    SALTMARCH_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    SALTMARCH_BINARY_DIR="${PROJECT_BINARY_DIR}")
  saltmarch_flags(${target})
  saltmarch_pool(${target} ${libs})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC's optimised build follows the tests' tables of strings and byte
    # vectors through the library's inlined copies and warns of overflows,
    # bounds and unset members that cannot happen.
    target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized -Wno-stringop-overflow
      -Wno-array-bounds)
  endif()
  if(cost EQUAL 0)
    target_compile_options(${target} PRIVATE ${SALTMARCH_TEST_FLAGS})
    saltmarch_test_pch(${target})
  endif()
  set(world "")
  if("saltmarch_test_world" IN_LIST libs)
    set(world FIXTURES_REQUIRED synthetic_world ENVIRONMENT_MODIFICATION
      "SALTMARCH_SYNTHETIC_WORLD=set:${SALTMARCH_SYNTHETIC_WORLD_DIR}")
  endif()
  # A folder whose tests are mostly long (they make a whole application or
  # drive the program's window) names a cost in its saltmarch_test_cost
  # property: on a fresh checkout its tests start after the LONG programs'
  # and before the short ones, which then fill the cores at the end of the
  # run.
  get_property(folder_cost DIRECTORY PROPERTY saltmarch_test_cost)
  if(cost EQUAL 0 AND folder_cost)
    set(cost ${folder_cost})
  endif()
  # A whole folder's program under the sanitizers, on a loaded machine, may
  # list its tests slower than the default five seconds allow.
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "SALTMARCH_BINARY_DIR=${PROJECT_BINARY_DIR}" COST ${cost} ${world})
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
    # Benchmarks are measured in the release build; the sanitized build only
    # keeps them compiling, so they take the tests' unoptimised flags there.
    target_compile_options(bench_${stem} PRIVATE ${SALTMARCH_TEST_FLAGS})
    saltmarch_pool(bench_${stem} ${ARG_LIBS})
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
    saltmarch_flags(fuzz_${stem})
    saltmarch_pool(fuzz_${stem} ${ARG_LIBS})
  endforeach()
endfunction()
