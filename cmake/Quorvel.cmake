# quorvel_library(NAME <target> [SOURCES ...] DEPS ...)
# One static library per directory. Without SOURCES, every .cpp file of the
# directory (not its tests/) is part of the library. Include paths are rooted
# at the repository, so headers are included as "platform/automation/variant.h".
function(quorvel_library)
  cmake_parse_arguments(Q "" "NAME" "SOURCES;DEPS" ${ARGN})
  if(NOT Q_SOURCES)
    file(GLOB Q_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_library(${Q_NAME} STATIC ${Q_SOURCES})
  target_include_directories(${Q_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${Q_NAME} PUBLIC ${Q_DEPS})
endfunction()

# quorvel_tests(NAME <target> [SOURCES ...] DEPS ...)
# The tests of one library, from its tests/ folder (every .cpp there when no
# SOURCES are given). Tests find the repository's data through
# QUORVEL_SOURCE_DIR in their environment (testing/source_tree.h); no path is
# compiled in, so clones share one build cache.
function(quorvel_tests)
  cmake_parse_arguments(Q "" "NAME" "SOURCES;DEPS" ${ARGN})
  if(NOT Q_SOURCES)
    file(GLOB Q_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  endif()
  add_executable(${Q_NAME} ${Q_SOURCES})
  target_link_libraries(${Q_NAME} PRIVATE ${Q_DEPS} GTest::gtest GTest::gtest_main Threads::Threads)
  if(QUORVEL_SANITIZE)
    # Under the sanitizers a process costs much more to start: run each test
    # program once, all its tests together, instead of one process per test.
    add_test(NAME ${Q_NAME} COMMAND ${Q_NAME})
    set_tests_properties(${Q_NAME} PROPERTIES TIMEOUT 1200
      ENVIRONMENT "QUORVEL_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  else()
    gtest_discover_tests(${Q_NAME} DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT 120 ENVIRONMENT "QUORVEL_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  endif()
endfunction()
