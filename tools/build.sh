#!/usr/bin/env bash
# Configures and builds into BUILD_DIR (default: build); extra arguments go to cmake.
# JOBS sets how many compilers run at once (default: one per core); TARGETS,
# a blank-separated list, builds only those targets (default: all).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/tools/deps.sh"
jobs=$("$root/tools/jobs.sh")
# One compiler cache for every clone of the repository: paths below the root
# are hashed relative to it, and the build folder's own path is left out.
export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=true
# A Clang build's compiles take the shared precompiled header: ccache caches
# them only with these, and hashes the header's checksum file (the same in
# every clone) instead of the header (cmake/SharedPch.cmake). No source uses
# __DATE__ or __TIME__.
export CCACHE_SLOPPINESS=pch_defines,time_macros CCACHE_PCH_EXTSUM=true
# The merged batches name their sources below the root, so a compile is found
# by its sources' and headers' text alone, in any clone (cmake/UnityBatches.cmake).
# Depend mode takes the headers from the compiler's own dependency list instead
# of running the preprocessor before each compile the cache does not hold:
# about a second of CPU a batch in a build from an empty cache.
export CCACHE_DEPEND=true
cmake -S "$root" -B "$build" -G Ninja -DQUORVEL_DIRS= "$@" >/dev/null
targets=()
for t in ${TARGETS:-}; do targets+=(--target "$t"); done
# A compiler killed for want of memory leaves a failed step and no message:
# the steps still to build are tried again one at a time before the build
# counts as failed, so a real error shows its text and a lack of memory
# costs time, not the run.
if ! cmake --build "$build" -j "$jobs" "${targets[@]}"; then
  echo "build.sh: the build failed with $jobs jobs; building the rest one at a time" >&2
  cmake --build "$build" -j 1 "${targets[@]}"
fi
