#!/usr/bin/env bash
# Builds the tests and runs them all, under AddressSanitizer and
# UndefinedBehaviorSanitizer: one build serves both the suite and the
# sanitizers (CI runs exactly this). --plain builds them without the
# sanitizers instead, in a folder of its own.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
jobs=$("$root/tools/jobs.sh")
"$root/tools/deps.sh"
# Compiled with Clang when it is there (CXX chooses another): generating the
# sanitizers' checks, it takes little more than half of GCC's CPU time for the
# same code (docs/build.md). A build folder made with another compiler is
# configured afresh.
cxx=${CXX:-$(command -v clang++ || true)}
cc=${CC:-$(command -v clang || true)}
compiler=()
if [ -n "$cxx" ]; then
  compiler=(-DCMAKE_CXX_COMPILER="$cxx")
  [ -n "$cc" ] && compiler+=(-DCMAKE_C_COMPILER="$cc")
fi
fresh_if_other_compiler() {
  local cache=$1/CMakeCache.txt
  [ -n "$cxx" ] && [ -f "$cache" ] || return 0
  local was
  was=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$cache")
  [ "$was" = "$(command -v "$cxx" || echo "$cxx")" ] || rm -rf "$cache" "$1/CMakeFiles"
}
# Line tables only: enough for the sanitizers' reports and a debugger's
# backtrace. QUORVEL_TEST_OPT sets the optimisation (-O0 unless given; the
# choice and its figures are in docs/build.md). No benchmarks.
# QUORVEL_UNITY_BATCH: source files in one merged batch (8 by default: an
# edit recompiles little; CI sets 0, one batch a target, the cheapest whole
# build and the strictest check that file-local names do not clash).
common=("${compiler[@]}" -DQUORVEL_UNITY_BATCH="${QUORVEL_UNITY_BATCH:-8}" -DQUORVEL_TESTS=ON -DQUORVEL_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="${QUORVEL_TEST_OPT:--O0} -g1")
# The test programs are large (up to 250 MB with the sanitizers' code
# against static libraries): lld links them in about 40% of GNU ld's CPU
# time, and linked at a fixed address they are a fifth smaller (no relocation for each
# pointer in their data) and start without relocating themselves
# (docs/build.md). tools/deps.sh installs lld. Only for the sanitized build:
# the plain one links the program as one static position-independent file,
# with packed relocations lld 14 cannot make.
link=()
if command -v ld.lld >/dev/null; then
  link=(-DCMAKE_EXE_LINKER_FLAGS="-fuse-ld=lld -no-pie" -DCMAKE_SHARED_LINKER_FLAGS="-fuse-ld=lld")
fi
# QUORVEL_CMAKE_ARGS: more cmake arguments, last, to try a variant of the
# build (tools/ci_cost.sh --cmake).
read -r -a extra <<<"${QUORVEL_CMAKE_ARGS:-}"
common+=("${extra[@]}")
if [ "${1:-}" = "--plain" ]; then
  export BUILD_DIR=$root/build-plain
  fresh_if_other_compiler "$BUILD_DIR"
  "$root/tools/build.sh" -DQUORVEL_SANITIZE=OFF -DCMAKE_EXE_LINKER_FLAGS= -DCMAKE_SHARED_LINKER_FLAGS= \
    -DQUORVEL_TEST_SHARED_LIBS=OFF "${common[@]}"
else
  export BUILD_DIR=$root/build-tests
  fresh_if_other_compiler "$BUILD_DIR"
  # The libraries the tests spend most of their time in (the store, the
  # data access, the automation objects, the client objects, the session)
  # are compiled with
  # QUORVEL_CODE_OPT (-O1 unless given; empty: none), the test programs
  # and the other libraries at QUORVEL_TEST_OPT: the tests' run costs
  # less, a build without the compiler cache's results compiles more
  # (cmake/CodeOpt.cmake, the figures in docs/build.md).
  # The project's libraries are shared libraries here (QUORVEL_TEST_SHARED_LIBS,
  # ON unless given): each test program then links its own code, not a copy
  # of the whole stack (the figures in docs/build.md). The sanitizers'
  # runtime is in the programs; the libraries leave its names to them.
  "$root/tools/build.sh" -DQUORVEL_SANITIZE=ON "${link[@]}" -DQUORVEL_CODE_OPT="${QUORVEL_CODE_OPT--O1}" \
    -DQUORVEL_TEST_SHARED_LIBS="${QUORVEL_TEST_SHARED_LIBS:-ON}" "${common[@]}"
  # Freed blocks wait in a quarantine of 64 MB, not the default 256 MB,
  # before their memory is handed out again: every check stays on, and a
  # use of a block freed within the last 64 MB of frees is still caught.
  # The larger quarantine kept each test touching fresh pages: a quarter
  # to a third of a session test's CPU time went to the page faults and
  # the filling of new memory (docs/build.md, "What the tests cost").
  # The allocator keeps the pages it recycled instead of handing them back
  # to the system every five seconds: each hand-back is a madvise whose
  # flush of the address translations, and the faults of the pages taken
  # again, cost a tenth of a test program's CPU time. Nothing is checked
  # less; a program holds its peak of memory until it ends.
  export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:strict_string_checks=1:quarantine_size_mb=64:allocator_release_to_os_interval_ms=-1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export LSAN_OPTIONS=suppressions=$root/tools/lsan_suppressions.txt
fi
# The tests' temporary folders (their profiles and stores) go to a file
# system in memory when the machine has one with room: every commit of a
# store waits for its fsync, and on a disk that waiting was a tenth of a
# session test's wall time (docs/build.md). Nothing a test checks depends on
# where its files lie. QUORVEL_TEST_TMP names the parent folder instead;
# "keep" leaves TMPDIR as it is.
remove_at_exit=()
trap 'rm -rf "${remove_at_exit[@]}"' EXIT
test_tmp=$("$root/tools/test_tmp.sh" "$jobs")
if [ -n "$test_tmp" ]; then
  remove_at_exit+=("$test_tmp")
  export TMPDIR=$test_tmp
fi
# The test programs that need PostgreSQL start their clusters on copies of
# one data folder made here, instead of an initdb each (about two seconds of
# CPU a program, docs/build.md). Without the server's programs there is none,
# and a program makes its cluster as before. QUORVEL_PG_TEMPLATE given
# (empty: none) is left as it is.
if [ -z "${QUORVEL_PG_TEMPLATE+given}" ]; then
  pg_template=$("$root/tools/pg_template.sh" || true)
  if [ -n "$pg_template" ]; then
    remove_at_exit+=("$pg_template")
    export QUORVEL_PG_TEMPLATE=$pg_template
  fi
fi
ctest --test-dir "$BUILD_DIR" -j "$jobs" --output-on-failure
