# Project-wide helpers: warnings for our own code, and one-line declarations
# of libraries, programs and test suites.

# Warnings are errors in our own code only; third-party headers come in as
# SYSTEM includes through their imported targets.
function(steelshift_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough
    -Werror)
  # GCC 12 reports string and copy operations inlined from the standard library at -O3 as overlapping or
  # overflowing when they are not (GCC bugs 105329 and 105651); those two checks stay off for it.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12)
    target_compile_options(${target} PRIVATE -Wno-restrict -Wno-stringop-overflow)
  endif()
endfunction()

# steelshift_library(NAME SOURCES ... [DEPS ...])
# A static library whose headers are included as "platform/core/world.hpp".
function(steelshift_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  steelshift_warnings(${name})
endfunction()

# steelshift_test(NAME SOURCES ... [DEPS ...] [LABELS ...] [LOCK NAME] [ENVIRONMENT VAR=VALUE ...])
# One GoogleTest executable; every test runs in its own process (static
# state starts fresh) through gtest_discover_tests. Tests that share a LOCK
# (a port, an X display) never run at the same time.
function(steelshift_test name)
  cmake_parse_arguments(ARG "" "LOCK" "SOURCES;DEPS;LABELS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE steelshift_test_support ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  steelshift_warnings(${name})
  set(properties)
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  if(ARG_LOCK)
    list(APPEND properties RESOURCE_LOCK "${ARG_LOCK}")
  endif()
  if(ARG_ENVIRONMENT)
    list(APPEND properties ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
  # A parameterised test is named by its name generator's name or its index, never by a dump of its
  # parameter's bytes (which made some ctest lines hundreds of characters wide).
  if(properties)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES ${properties})
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
  endif()
endfunction()

# steelshift_bench(NAME SOURCES ... [DEPS ...])
function(steelshift_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  steelshift_warnings(${name})
endfunction()
