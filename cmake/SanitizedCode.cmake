# A test program's own batch is its test bodies: compiled once, each run once,
# a few per cent of a test's time. AddressSanitizer checks their memory
# accesses through calls of its runtime instead of code inline at each one
# (-fsanitize-address-outline-instrumentation, Clang): the same checks, less
# code to generate. The libraries, where the tests spend their time, keep
# the inline checks (docs/build.md, "The sanitizers' code and the tests' header").
option(QUORVEL_ASAN_OUTLINE_TESTS "Clang: the test programs' AddressSanitizer checks as calls" ON)

# quorvel_sanitized_tests_apply(<dir>...): the test programs of those folders
# (and the support libraries that link GoogleTest) take the outlined checks.
function(quorvel_sanitized_tests_apply)
  if(NOT QUORVEL_ASAN_OUTLINE_TESTS OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  quorvel_targets_in(targets ${ARGN})
  foreach(t IN LISTS targets)
    quorvel_compiled_target_kind(${t} kind)
    if(kind STREQUAL "tests")
      target_compile_options(${t} PRIVATE -fsanitize-address-outline-instrumentation)
    endif()
  endforeach()
endfunction()
