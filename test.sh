#!/usr/bin/env bash
# Builds the tests and runs them all, under AddressSanitizer and
# UndefinedBehaviorSanitizer: one build serves both the suite and the
# sanitizers (CI runs exactly this). --plain builds them without the
# sanitizers instead, in a folder of its own.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
# Unoptimised, line tables only: enough for the sanitizers' reports and a
# debugger's backtrace, and the cheapest to compile. No benchmarks.
common=(-DQUORVEL_TESTS=ON -DQUORVEL_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1")
if [ "${1:-}" = "--plain" ]; then
  export BUILD_DIR=$root/build-plain
  "$root/tools/build.sh" -DQUORVEL_SANITIZE=OFF "${common[@]}"
else
  export BUILD_DIR=$root/build-tests
  "$root/tools/build.sh" -DQUORVEL_SANITIZE=ON "${common[@]}"
  export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:strict_string_checks=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
ctest --test-dir "$BUILD_DIR" -j "$jobs" --output-on-failure
