# quorvel_library(NAME <target> [SOURCES ...] DEPS ...)
# One static library per directory. Without SOURCES, every .cpp file of the
# directory (not its tests/) is part of the library. Include paths are rooted
# at the repository, so headers are included as "platform/automation/variant.h".
#
# With QUORVEL_TEST_SHARED_LIBS each such library is a shared library
# instead (not one that links GoogleTest: a second copy of its state beside
# the test program's would split the registry of tests).
function(quorvel_library)
  cmake_parse_arguments(Q "" "NAME" "SOURCES;DEPS" ${ARGN})
  if(NOT Q_SOURCES)
    file(GLOB Q_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(QUORVEL_TEST_SHARED_LIBS AND NOT "GTest::gtest" IN_LIST Q_DEPS)
    add_library(${Q_NAME} SHARED ${Q_SOURCES})
    # No <target>_EXPORTS definition: nothing uses it, and the compile
    # options stay those of the static build (the standalone check's keys).
    set_target_properties(${Q_NAME} PROPERTIES DEFINE_SYMBOL "")
    # A library's calls to its own functions are bound when it is linked,
    # not through its procedure linkage table at run time: no symbol
    # looked up across every library the program loads at the first
    # call of each, and the library runs its own copies of the inline
    # functions, not the test program's unoptimised ones (the figures in
    # docs/build.md). Data is still bound at run time, so every object
    # (a function's static, a slot) stays one for the whole program.
    target_link_options(${Q_NAME} PRIVATE LINKER:-Bsymbolic-functions)
  else()
    add_library(${Q_NAME} STATIC ${Q_SOURCES})
  endif()
  target_include_directories(${Q_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${Q_NAME} PUBLIC ${Q_DEPS})
endfunction()

# quorvel_test_support(NAME <target> [BENCH] SOURCES ... DEPS ...)
# A library of fixtures and fakes that the tests of its layer and the layers
# above share, compiled once; built only with the tests (QUORVEL_TESTS), or
# also with the benchmarks (QUORVEL_BENCH) when marked BENCH: one that a
# benchmark links and that needs no test framework.
function(quorvel_test_support)
  cmake_parse_arguments(Q "BENCH" "NAME" "SOURCES;DEPS" ${ARGN})
  if(NOT QUORVEL_TESTS AND NOT (Q_BENCH AND QUORVEL_BENCH))
    return()
  endif()
  add_library(${Q_NAME} STATIC ${Q_SOURCES})
  target_include_directories(${Q_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${Q_NAME} PUBLIC ${Q_DEPS})
endfunction()

# quorvel_tests(NAME <target> [SOURCES ...] DEPS ... [PROGRAM target] [SHARDS n] [COST n]
#               [FORKING "<gtest filter>"])
# The tests of one library, from its tests/ folder (every .cpp there when no
# SOURCES are given). Tests find the repository's data through
# QUORVEL_SOURCE_DIR in their environment (testing/source_tree.h); no path is
# compiled in, so clones share one build cache. The program the tests run,
# if any, is built before them and found through QUORVEL_PROGRAM_<TARGET>
# (upper case) in their environment. SHARDS splits a sanitized program's run
# into n CTest tests, each running every n-th of its tests (GoogleTest's
# sharding), so that a long program runs side by side with itself. FORKING
# names the suites whose tests fork the program (child processes, death
# tests), as a GoogleTest filter of positive patterns only: under the
# sanitizers they run as a CTest test of their own, <target>_forking, and the
# program's other run (or its shards) runs every test but them, so each test
# still runs once. A fork of a sanitized program copies the page tables of
# its shadow memory and of every page the tests before it touched, and leaves
# each of those pages to fault again at the parent's next write: a program
# that forks early, before the rest has grown it, pays far less (the figures
# in docs/build.md). Nothing is built without QUORVEL_TESTS.
function(quorvel_tests)
  if(NOT QUORVEL_TESTS)
    return()
  endif()
  cmake_parse_arguments(Q "" "NAME;PROGRAM;SHARDS;COST;FORKING" "SOURCES;DEPS" ${ARGN})
  if(Q_FORKING MATCHES "-")
    # The other run takes the filter's negation, which GoogleTest's syntax
    # can only write for a list of positive patterns.
    message(FATAL_ERROR "quorvel_tests(${Q_NAME}): FORKING takes positive patterns only: ${Q_FORKING}")
  endif()
  if(NOT Q_SOURCES)
    file(GLOB Q_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  endif()
  add_executable(${Q_NAME} ${Q_SOURCES})
  target_link_libraries(${Q_NAME} PRIVATE ${Q_DEPS} GTest::gtest GTest::gtest_main Threads::Threads)
  set(properties ENVIRONMENT "QUORVEL_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  if(Q_PROGRAM)
    add_dependencies(${Q_NAME} ${Q_PROGRAM})
    string(TOUPPER "${Q_PROGRAM}" upper)
    list(APPEND properties ENVIRONMENT_MODIFICATION "QUORVEL_PROGRAM_${upper}=set:$<TARGET_FILE:${Q_PROGRAM}>")
  endif()
  # CTest starts the costliest tests first when it has no timings of its own
  # yet (a fresh clone, as CI has): a program's number of test files stands
  # for its cost, so the longest programs do not start last and run alone.
  # COST gives it for a program whose tests cost far more than their files
  # say.
  list(LENGTH Q_SOURCES cost)
  if(Q_COST)
    set(cost ${Q_COST})
  endif()
  list(APPEND properties COST ${cost})
  if(QUORVEL_SANITIZE)
    # Under the sanitizers a process costs much more to start: run each test
    # program once, all its tests together, instead of one process per test.
    set(rest)
    if(Q_FORKING)
      add_test(NAME ${Q_NAME}_forking COMMAND ${Q_NAME})
      # A filter that no longer names any test (a suite renamed) fails here
      # rather than passing with nothing run.
      set_tests_properties(${Q_NAME}_forking PROPERTIES TIMEOUT 1200 ${properties}
                           FAIL_REGULAR_EXPRESSION "Running 0 tests")
      set_property(TEST ${Q_NAME}_forking APPEND PROPERTY ENVIRONMENT "GTEST_FILTER=${Q_FORKING}")
      set(rest "GTEST_FILTER=-${Q_FORKING}")
      set_property(GLOBAL APPEND PROPERTY QUORVEL_FORKING_PROGRAMS ${Q_NAME})
    endif()
    if(Q_SHARDS)
      # GoogleTest shards the tests the filter leaves, so the shards still
      # split the rest between them.
      math(EXPR last "${Q_SHARDS} - 1")
      foreach(shard RANGE ${last})
        add_test(NAME ${Q_NAME}_${shard} COMMAND ${Q_NAME})
        set_tests_properties(${Q_NAME}_${shard} PROPERTIES TIMEOUT 1200 ${properties})
        set_property(TEST ${Q_NAME}_${shard} APPEND PROPERTY ENVIRONMENT
                     "GTEST_TOTAL_SHARDS=${Q_SHARDS}" "GTEST_SHARD_INDEX=${shard}" ${rest})
      endforeach()
    else()
      add_test(NAME ${Q_NAME} COMMAND ${Q_NAME})
      set_tests_properties(${Q_NAME} PROPERTIES TIMEOUT 1200 ${properties})
      if(rest)
        set_property(TEST ${Q_NAME} APPEND PROPERTY ENVIRONMENT ${rest})
      endif()
    endif()
  else()
    gtest_discover_tests(${Q_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120 ${properties})
  endif()
endfunction()
