#!/usr/bin/env bash
# Every fuzz target (fuzz/NAME_fuzzer.cpp) is built (listed in
# fuzz/CMakeLists.txt), has seeds (fuzz/corpus/NAME/) and is described in
# docs/fuzzing.md; tools/fuzz.sh runs them all without arguments, as it finds
# them by their files. Prints what is missing and exits 1, else 0.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
status=0
for source in "$root"/fuzz/*_fuzzer.cpp; do
  name=$(basename "$source" _fuzzer.cpp)
  grep -q "\"$name:" "$root/fuzz/CMakeLists.txt" || { echo "fuzz target $name is not built (fuzz/CMakeLists.txt)"; status=1; }
  [ -d "$root/fuzz/corpus/$name" ] || { echo "fuzz target $name has no seeds (fuzz/corpus/$name)"; status=1; }
  grep -q "^| \`$name\` |" "$root/docs/fuzzing.md" || { echo "fuzz target $name is not described in docs/fuzzing.md"; status=1; }
done
[ $status -eq 0 ] && echo "every fuzz target is built, seeded and described"
exit $status
