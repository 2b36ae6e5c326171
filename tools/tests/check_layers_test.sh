#!/usr/bin/env bash
# The layering check (tools/check_layers.sh) on a tiny tree of its own: it
# passes on the clean tree and fails on each planted reach into a library
# listed later, naming the place. Last, it passes on the repository itself.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
check=$here/../check_layers.sh
. "$here/expect.sh"

# low < testing < mid < mid/deep < high, as the top CMakeLists.txt lists them.
make_tree() {
  local t=$1
  mkdir -p "$t"/{low/tests,testing,mid/deep,high,bench}
  write "$t/CMakeLists.txt" <<'CM'
project(Tiny)
# Lower layers first.
set(QUORVEL_ALL_DIRS
  low
  testing  # the test fixtures (a comment with parentheses ends no list)
  mid
  mid/deep
  high
)
CM
  echo 'quorvel_library(NAME low)' >"$t/low/CMakeLists.txt"
  printf 'quorvel_library(NAME tiny_testing DEPS low)\n' >"$t/testing/CMakeLists.txt"
  printf 'quorvel_library(NAME mid\n  DEPS low)\nquorvel_tests(NAME mid_tests DEPS mid tiny_testing)\n' >"$t/mid/CMakeLists.txt"
  echo 'quorvel_library(NAME deep DEPS mid)' >"$t/mid/deep/CMakeLists.txt"
  echo 'quorvel_library(NAME high DEPS deep mid low)' >"$t/high/CMakeLists.txt"
  printf '#pragma once\n#include <string>\n' >"$t/low/a.h"
  printf '#include "low/a.h"\n' >"$t/low/a.cpp"
  printf '#include "low/a.h"\n#include "testing/leaf.h"\n' >"$t/low/tests/a_test.cpp"
  printf '#pragma once\n#include <vector>\n' >"$t/testing/leaf.h"
  printf '#pragma once\n#include "low/a.h"\n' >"$t/testing/env.h"
  printf '#pragma once\n' >"$t/testing/clock.h"
  printf '#include "testing/clock.h"\n' >"$t/testing/clock.cpp"
  printf '#pragma once\n#include "low/a.h"\n#include "testing/leaf.h"\n' >"$t/mid/b.h"
  printf '#pragma once\n#include "mid/b.h"\n' >"$t/mid/deep/d.h"
  printf '#pragma once\n#include "mid/deep/d.h"\n#include "low/a.h"\n' >"$t/high/c.h"
  printf '#pragma once\n' >"$t/bench/ratio.h"
}

expect pass "the clean tree" - :
expect fail "a library including a later library's header" "mid/b.h:4: mid includes high/c.h" \
  'printf "#include \"high/c.h\"\n" >>mid/b.h'
expect fail "a library's source including a later library's header" "low/a.cpp:2" \
  'printf "#include \"mid/b.h\"\n" >>low/a.cpp'
expect fail "a library including a nested library listed after it" "mid/b.h:4: mid includes mid/deep/d.h" \
  'printf "#include \"mid/deep/d.h\"\n" >>mid/b.h'
expect fail "a test including a library listed after its own" "low/tests/a_test.cpp:3: a test of low includes mid/b.h" \
  'printf "#include \"mid/b.h\"\n" >>low/tests/a_test.cpp'
expect fail "a test including a fixture of testing/ that includes the project" "a test of low includes testing/env.h" \
  'printf "#include \"testing/env.h\"\n" >>low/tests/a_test.cpp'
expect fail "a test including a fixture of testing/ that has a source file" "a test of low includes testing/clock.h" \
  'printf "#include \"testing/clock.h\"\n" >>low/tests/a_test.cpp'
expect fail "a library (not a test) including a header-only fixture of testing/" "low/a.h:3: low includes testing/leaf.h" \
  'printf "#include \"testing/leaf.h\"\n" >>low/a.h'
expect fail "a library including a folder that is no library" "includes bench/ratio.h" \
  'printf "#include \"bench/ratio.h\"\n" >>mid/b.h'
expect fail "a library linking a later library" "mid/CMakeLists.txt: quorvel_library uses high" \
  'printf "quorvel_library(NAME mid\n  DEPS low\n       high)\n" >mid/CMakeLists.txt'
expect fail "a test program linking a later library" "quorvel_tests uses deep" \
  'printf "quorvel_tests(NAME mid_tests DEPS mid deep)\n" >>mid/CMakeLists.txt'
expect fail "target_link_libraries reaching a later library" "target_link_libraries uses high" \
  'printf "target_link_libraries(low PRIVATE high)\n" >>low/CMakeLists.txt'
expect pass "a reach made legal by listing the used library first (the list is read, not copied)" - \
  'printf "#include \"high/c.h\"\n" >>mid/b.h; printf "#pragma once\n#include \"low/a.h\"\n" >high/c.h;' \
  'echo "quorvel_library(NAME high DEPS low)" >high/CMakeLists.txt; sed -i "/^  high\$/d; s/^  mid\$/  high\n  mid/" CMakeLists.txt'

if "$check" >/dev/null 2>&1; then
  echo "ok: the repository"
else
  echo "FAIL: the repository does not pass the check:" >&2
  "$check" >&2 || true
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ]
