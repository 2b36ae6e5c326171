# What the sanitized build's compiler generates besides the checks it runs.
#
# Detecting a use of a stack frame after its function returned takes code in
# every function with a local whose address is taken (a frame that may move
# to the heap, freed and poisoned at the return), and a runtime switch that
# turns it on: ASAN_OPTIONS=detect_stack_use_after_return=1. Clang 14's
# runtime leaves it off unless asked, and ./test.sh does not ask, so with
# Clang 14 that code never ran in a test: it is not generated there
# (-fsanitize-address-use-after-return=never, the same checks that run,
# docs/build.md "The sanitizers' code"). From Clang 15 the runtime turns it
# on by itself, so there the code and the check stay. To look for a use
# after return with Clang 14, configure with
# -DQUORVEL_ASAN_USE_AFTER_RETURN=runtime and run with the switch on.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 15)
  set(qv_uar_default never)
else()
  set(qv_uar_default "")
endif()
set(QUORVEL_ASAN_USE_AFTER_RETURN "${qv_uar_default}" CACHE STRING
    "Clang: -fsanitize-address-use-after-return= for the sanitized build (never, runtime, always; empty: the compiler's default)")
if(QUORVEL_ASAN_USE_AFTER_RETURN)
  add_compile_options(-fsanitize-address-use-after-return=${QUORVEL_ASAN_USE_AFTER_RETURN})
endif()

# A test program's own batch is its test bodies: compiled once, each run once,
# a few per cent of a test's time. AddressSanitizer checks their memory
# accesses through calls of its runtime instead of code inline at each one
# (-fsanitize-address-outline-instrumentation, Clang): the same checks, less
# code to generate. The libraries, where the tests spend their time, keep
# the inline checks (docs/build.md, "The sanitizers' code").
option(QUORVEL_ASAN_OUTLINE_TESTS "Clang: the test programs' AddressSanitizer checks as calls" ON)

# quorvel_sanitized_tests_apply(<dir>...): the test programs of those folders
# (and the libraries that link GoogleTest) take the outlined checks.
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
