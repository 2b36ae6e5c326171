#!/usr/bin/env bash
# Configures and builds into BUILD_DIR (default: build); extra arguments go to cmake.
# JOBS sets how many compilers run at once (default: one per core); TARGETS,
# a blank-separated list, builds only those targets (default: all).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/tools/deps.sh"
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
# One compiler cache for every clone of the repository: paths below the root
# are hashed relative to it, and the build folder's own path is left out.
export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=true
cmake -S "$root" -B "$build" -G Ninja -DQUORVEL_DIRS= "$@" >/dev/null
targets=()
for t in ${TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$build" -j "$jobs" "${targets[@]}"
