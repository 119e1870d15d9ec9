# Helpers shared by every area library, program, test suite and benchmark.

set(TARVIK_WARNINGS -Wall -Wextra -Werror)
# The fuzzing configuration is built by clang, whose warnings differ from GCC's: they are GCC's job.
if(TARVIK_FUZZ)
  set(TARVIK_WARNINGS -w)
endif()
# GCC 12 at -O2/-O3 reports false stringop-overflow/restrict/array-bounds errors inside libstdc++ for plain string
# concatenation ("text" + std::string&&; GCC bugs 105329, 105651), fixed in GCC 13.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND TARVIK_WARNINGS -Wno-stringop-overflow -Wno-restrict -Wno-array-bounds)
  # Its false stringop-overread on small vector inserts and string appends comes and goes with what the optimiser
  # inlines, so a shifted unity batch brings it into an untouched file. Only the optimised builds see it; the test
  # build's compile lines stay as the compiler cache holds them.
  list(APPEND TARVIK_WARNINGS $<$<CONFIG:Release,Tsan>:-Wno-stringop-overread>)
  # Under the sanitizers its maybe-uninitialized analysis reports a returned empty std::optional<double> as read
  # uninitialized (the instrumentation changes what it inlines); the release build keeps the warning.
  list(APPEND TARVIK_WARNINGS $<$<CONFIG:Sanitize>:-Wno-maybe-uninitialized>)
endif()

# Heavy standard headers are precompiled once per target.
set(TARVIK_PCH_HEADERS <string> <string_view> <vector> <map> <unordered_map> <memory> <functional>
    <algorithm> <optional> <variant> <cmath> <cstdint> <array> <span>)

# Debug information and macros name files relative to the checkout, so that two checkouts in different folders
# compile to the same objects: the compiler cache (based on the checkout, see build.sh) then serves one from the
# other's work, and the debug information of a cached object never points into another checkout.
set(TARVIK_PATH_FLAGS -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)

function(tarvik_common_options target)
  target_compile_options(${target} PRIVATE ${TARVIK_WARNINGS} ${TARVIK_PATH_FLAGS})
  target_include_directories(${target} PRIVATE ${PROJECT_BINARY_DIR}/generated)
  target_precompile_headers(${target} PRIVATE ${TARVIK_PCH_HEADERS})
  # Every program carries the address sanitizer's defaults (the file says which and why; it is empty in the other
  # configurations), compiled on its own outside the unity batches.
  get_target_property(_type ${target} TYPE)
  if(_type STREQUAL "EXECUTABLE")
    set(_defaults ${PROJECT_SOURCE_DIR}/cmake/sanitizer_defaults.cpp)
    target_sources(${target} PRIVATE ${_defaults})
    set_source_files_properties(${_defaults} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON
      SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/TarvikUnity.cmake)

# tarvik_area(NAME [DIR folder...] [DEPS lib...] [SYSTEM_DEPS lib...] [EXCLUDE file...])
# One library per area of src/, holding every .cpp below src/NAME, or below each src/DIR when an area is split into
# layers that sit at different heights (the simulation variables below the meteo data and the engine above the
# components; the folders of util, one library each where their includes allow it). An area links only the areas
# below it. EXCLUDE names files (relative to src/) that a library of their own holds instead.
function(tarvik_area name)
  cmake_parse_arguments(A "" "" "DIR;DEPS;SYSTEM_DEPS;EXCLUDE" ${ARGN})
  if(NOT A_DIR)
    set(A_DIR ${name})
  endif()
  set(_srcs)
  foreach(_dir ${A_DIR})
    file(GLOB_RECURSE _dir_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${_dir}/*.cpp)
    list(APPEND _srcs ${_dir_srcs})
  endforeach()
  foreach(_file ${A_EXCLUDE})
    list(REMOVE_ITEM _srcs ${CMAKE_CURRENT_SOURCE_DIR}/${_file})
  endforeach()
  if(NOT _srcs)
    # An area without code yet is a header-only placeholder, so that the layering stays declared.
    add_library(tarvik_${name} INTERFACE)
    add_library(tarvik::${name} ALIAS tarvik_${name})
    target_include_directories(tarvik_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(tarvik_${name} INTERFACE ${A_DEPS} ${A_SYSTEM_DEPS})
    return()
  endif()
  add_library(tarvik_${name} STATIC ${_srcs})
  add_library(tarvik::${name} ALIAS tarvik_${name})
  target_include_directories(tarvik_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)
  tarvik_common_options(tarvik_${name})
  tarvik_unity_build(tarvik_${name})
  target_link_libraries(tarvik_${name} PUBLIC ${A_DEPS} ${A_SYSTEM_DEPS})
endfunction()

# tarvik_test_area(NAME DEPS lib...)
# One GoogleTest program per area of tests/, holding every .cpp below tests/NAME.
function(tarvik_test_area name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  if(NOT _srcs)
    return()
  endif()
  # The data folders live in one generated file: absolute paths on every compile line would make each checkout
  # recompile every test file instead of sharing the compiler cache.
  set(TARVIK_TEST_DATA_DIR_VALUE "${CMAKE_CURRENT_SOURCE_DIR}/${name}/data")
  set(TARVIK_SOURCE_DATA_DIR_VALUE "${PROJECT_SOURCE_DIR}/data")
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/common/test_paths.cpp.in
                 ${CMAKE_CURRENT_BINARY_DIR}/test_${name}_paths.cpp @ONLY)
  add_executable(test_${name} ${_srcs} ${CMAKE_CURRENT_BINARY_DIR}/test_${name}_paths.cpp)
  tarvik_common_options(test_${name})
  # The test framework's headers are the heaviest part of every test file: precompiled once per program, with the
  # test data folders' declarations that every test file sees. (A header forced in by -include before the
  # precompiled one would make the compiler ignore the precompiled one.)
  target_precompile_headers(test_${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h>
    ${CMAKE_CURRENT_SOURCE_DIR}/common/test_paths.h)
  tarvik_unity_build(test_${name})
  # In the sanitised build the test files themselves are compiled without optimisation (the sanitizers stay): the
  # expansion of the assertion macros under instrumentation is most of a test batch's compile time, and -O0 halves
  # it, while the code under test keeps its light optimisation in the libraries. (The last -O on the line wins.)
  target_compile_options(test_${name} PRIVATE $<$<CONFIG:Sanitize>:-O0>)
  target_include_directories(test_${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(test_${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  # One CTest test per area program: a sanitised process start costs more than most test cases, so running each
  # case in its own process would multiply the suite's time. GTEST_FILTER selects cases within an area.
  # Run through the leak checker's retry (tests/leak_check_retry.sh): its own crash at exit is not the program's.
  add_test(NAME ${name} COMMAND sh ${PROJECT_SOURCE_DIR}/tests/leak_check_retry.sh $<TARGET_FILE:test_${name}>
    --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES LABELS ${name})
endfunction()
