#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang and libFuzzer (into BUILD_DIR,
# default build-fuzz) and runs each for FUZZ_SECONDS seconds (default 60), one
# after another. Arguments name the targets to run (default: every target,
# one for each fuzz/NAME_fuzzer.cpp). New inputs go to BUILD_DIR/corpus/NAME
# (the seeds in fuzz/corpus/NAME are read, never written); a crash leaves its
# input in BUILD_DIR/artifacts/NAME/ and ends the script with status 1.
# Replay one with: BUILD_DIR/fuzz/NAME_fuzzer BUILD_DIR/artifacts/NAME/crash-...
#   FUZZ_SECONDS=600 JOBS=4 tools/fuzz.sh script filter
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-fuzz}
seconds=${FUZZ_SECONDS:-60}
jobs=$("$root/tools/jobs.sh")
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  # Every entry point in fuzz/, so a new target is fuzzed without a change here.
  for source in "$root"/fuzz/*_fuzzer.cpp; do
    name=$(basename "$source" _fuzzer.cpp)
    targets+=("$name")
  done
fi

command -v clang++ >/dev/null || { echo "fuzz.sh: clang++ is needed (apt-get install clang)" >&2; exit 2; }
"$root/tools/deps.sh"
export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=true
# The shared precompiled header's compiles are cached only so (tools/build.sh).
export CCACHE_SLOPPINESS=pch_defines,time_macros CCACHE_PCH_EXTSUM=true
# No preprocessor run before a compile the cache does not hold (tools/build.sh).
export CCACHE_DEPEND=true
cmake -S "$root" -B "$build" -G Ninja -DQUORVEL_DIRS= -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DQUORVEL_FUZZ=ON -DQUORVEL_TESTS=OFF -DQUORVEL_BENCH=OFF >/dev/null
build_targets=()
for t in "${targets[@]}"; do build_targets+=(--target "${t}_fuzzer"); done
cmake --build "$build" -j "$jobs" "${build_targets[@]}"

status=0
for t in "${targets[@]}"; do
  corpus=$build/corpus/$t
  artifacts=$build/artifacts/$t
  mkdir -p "$corpus" "$artifacts"
  echo "== $t: $seconds s"
  # The memory limit leaves room for the largest array a script may ask for.
  if ! "$build/fuzz/${t}_fuzzer" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
      -artifact_prefix="$artifacts/" "$corpus" "$root/fuzz/corpus/$t"; then
    echo "fuzz.sh: $t failed; its input is in $artifacts/" >&2
    status=1
  fi
done
exit $status
