#!/usr/bin/env bash
# Builds everything and runs all the tests. With --sanitize, builds with
# AddressSanitizer and UndefinedBehaviorSanitizer in build-sanitize instead.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
if [ "${1:-}" = "--sanitize" ]; then
  export BUILD_DIR=$root/build-sanitize
  # Line tables only: enough for the sanitizers' reports, cheaper to build.
  "$root/tools/build.sh" -DQUORVEL_SANITIZE=ON -DQUORVEL_TESTS=ON -DQUORVEL_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1"
  export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:strict_string_checks=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
else
  # Tests build unoptimised in a folder of their own, so the program's
  # optimised build in build/ is left alone.
  export BUILD_DIR=$root/build-tests
  "$root/tools/build.sh" -DQUORVEL_TESTS=ON -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0"
fi
ctest --test-dir "$BUILD_DIR" -j "$jobs" --output-on-failure
