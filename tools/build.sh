#!/usr/bin/env bash
# Configures and builds into BUILD_DIR (default: build); extra arguments go to cmake.
# JOBS sets how many compilers run at once (default: one per core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/tools/deps.sh"
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
# One compiler cache for every clone of the repository: paths below the root
# are hashed relative to it, and the build folder's own path is left out.
export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=true
cmake -S "$root" -B "$build" -G Ninja -DQUORVEL_DIRS= "$@" >/dev/null
cmake --build "$build" -j "$jobs"
