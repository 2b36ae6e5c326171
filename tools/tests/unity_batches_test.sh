#!/usr/bin/env bash
# The merged batches of a configured build (BUILD, default build-tests) name
# their sources below the repository's root, so that another clone's build
# finds them in the compiler cache (cmake/UnityBatches.cmake): no batch may
# name a file by an absolute path, and every file a batch names must be there
# below the root.
set -euo pipefail
build=${1:?usage: unity_batches_test.sh BUILD_DIR ROOT}
root=${2:?usage: unity_batches_test.sh BUILD_DIR ROOT}
commands=$build/compile_commands.json
[ -f "$commands" ] || { echo "no $commands" >&2; exit 1; }
batches=$(sed -n 's/^ *"file": "\(.*\.cxx\)",\{0,1\}$/\1/p' "$commands" | grep '/Unity/' || true)
[ -n "$batches" ] || { echo "no merged batch in $commands" >&2; exit 1; }
fail=0
count=0
for b in $batches; do
  count=$((count + 1))
  while IFS= read -r line; do
    case $line in
      '#include "/'*) echo "$b: names a file by its absolute path: $line" >&2; fail=1 ;;
      '#include "'*)
        f=${line#\#include \"}; f=${f%\"}
        [ -f "$root/$f" ] || { echo "$b: names $f, which is not below $root" >&2; fail=1; } ;;
    esac
  done <"$b"
done
echo "unity_batches_test: $count batches checked"
exit $fail
