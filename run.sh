#!/usr/bin/env bash
# Builds the program, its window program and the libraries they link, nothing
# else (no tests, no benchmarks), and runs it; arguments go to quorvel (try
# --help).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
TARGETS="quorvel quorvel-gui" BUILD_DIR=$root/build "$root/tools/build.sh" -DQUORVEL_TESTS=OFF -DQUORVEL_BENCH=OFF >&2
exec "$root/build/host/quorvel" "$@"
