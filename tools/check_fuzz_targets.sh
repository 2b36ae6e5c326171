#!/usr/bin/env bash
# Every fuzz target (fuzz/NAME_fuzzer.cpp) is built (listed in
# fuzz/CMakeLists.txt), has seeds (fuzz/corpus/NAME/) and is described in
# docs/fuzzing.md; tools/fuzz.sh runs them all without arguments, as it finds
# them by their files. Prints what is missing and exits 1, else 0.
# The two files are read once and searched by the shell itself: a process
# for each look (three a target) cost the test most of its time.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
status=0
built=$(<"$root/fuzz/CMakeLists.txt")
described=$'\n'$(<"$root/docs/fuzzing.md")
for source in "$root"/fuzz/*_fuzzer.cpp; do
  name=${source##*/}
  name=${name%_fuzzer.cpp}
  [[ $built == *"\"$name:"* ]] || { echo "fuzz target $name is not built (fuzz/CMakeLists.txt)"; status=1; }
  [ -d "$root/fuzz/corpus/$name" ] || { echo "fuzz target $name has no seeds (fuzz/corpus/$name)"; status=1; }
  [[ $described == *$'\n'"| \`$name\` |"* ]] || { echo "fuzz target $name is not described in docs/fuzzing.md"; status=1; }
done
[ $status -eq 0 ] && echo "every fuzz target is built, seeded and described"
exit $status
