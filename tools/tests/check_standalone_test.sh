#!/usr/bin/env bash
# The standalone check (tools/check_standalone.sh) on a tiny tree of its own,
# with its precompiled headers and its kept results: it passes on the clean
# tree and fails on each planted header that leans on an include it does
# not make itself, whether the missing include is of the tree or of the
# standard library, and whether or not the header stands in a precompiled
# header other files take; and on a header a precompiled header is made of
# alone whose fault the compiler finds only at the end of a unit. The
# results the clean trees leave (the trees are made afresh at other paths,
# as CI's clones are) hide none of it, nor do the front end's command lines
# the first case keeps for the others.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/expect.sh"
check=$work/check_tree.sh
# The script runs from the tree's tools/ (it finds its root there), with the
# flags of a build folder of the tree's own, and keeps its results in one
# folder for every case. Every set of outside headers, even one file's, gets
# its precompiled header, so the tiny tree takes them as the large one does.
cat >"$check" <<SH
#!/usr/bin/env bash
set -euo pipefail
t=\$1
mkdir -p "\$t/tools" "\$t/build"
cp "$here/../check_standalone.sh" "$here/../jobs.sh" "\$t/tools/"
printf '[{ "directory": "%s/build", "command": "c++ -I%s -std=c++20 -Wall -o x.o -c %s/low/a.cpp", "file": "%s/low/a.cpp" }]\n' \
  "\$t" "\$t" "\$t" "\$t" >"\$t/build/compile_commands.json"
cd "\$t" && BUILD_DIR=\$t/build STANDALONE_CACHE=$work/kept STANDALONE_SHARE=1 JOBS=2 bash tools/check_standalone.sh
SH
chmod +x "$check"

# The tree's outside headers are C library ones: each costs the compiler
# little more than its start, where <string> or <functional> cost it a
# second or more in every precompiled header and check of every case. Each
# declares a name none of the others reaches, so a missing one is an error.
make_tree() {
  local t=$1
  mkdir -p "$t"/{low,mid}
  printf 'set(QUORVEL_ALL_DIRS\n  low\n  mid\n)\n' >"$t/CMakeLists.txt"
  printf '#pragma once\n#include <cstdint>\n#include <cstdio>\nnamespace low { struct A { std::int32_t s; std::FILE* v; }; }\n' >"$t/low/a.h"
  printf '#include "low/a.h"\n' >"$t/low/a.cpp"
  printf '#pragma once\n#include <cstddef>\n#include "low/a.h"\nnamespace low { struct B : A { std::byte o; }; }\n' >"$t/low/b.h"
  printf '#pragma once\n#include <clocale>\n#include "low/b.h"\nnamespace mid { struct C { low::B b; std::lconv m; }; }\n' >"$t/mid/c.h"
  printf '#pragma once\n#include <clocale>\n#include "low/b.h"\nnamespace mid { struct D { low::B b; std::lconv* m; }; }\n' >"$t/mid/d.h"
  printf '#pragma once\n#include <cfenv>\n#include "mid/c.h"\nnamespace mid { struct E { C c; std::fenv_t f; }; }\n' >"$t/mid/e.h"
}

expect pass "the clean tree" "5 checked now" :
expect pass "the clean tree again, elsewhere: every result kept" "0 checked now, 5 passed before" :
expect fail "a header without the include of its base class (a precompiled header of others)" "low/b.h does not build on its own" \
  'sed -i "/low\/a.h/d" low/b.h'
# A header a precompiled header is made of alone is checked by that making,
# and what a unit does only at its end (a template's virtual functions,
# once its table is used) still runs over it.
expect fail "a header held alone in a precompiled header, with a fault found only at the end of a unit" "low/b.h does not build on its own" \
  'printf "namespace low { template <class T> struct V { virtual ~V() {} virtual void f() { T::missing(); } }; inline V<int> MadeV() { return {}; } }\n" >>low/b.h'
expect fail "a header without a standard header it uses" "mid/c.h does not build on its own" \
  'sed -i "/<clocale>/d" mid/c.h'
expect fail "a header that has its standard header only from a header it no longer includes" "mid/e.h does not build on its own" \
  'sed -i "s/struct E { C c;/struct E {/; /mid\/c.h/d" mid/e.h; printf "std::lconv em;\n" >>mid/e.h'
expect fail "a header without an include of the tree, kept results from a clean tree beside it" "low/a.h does not build on its own" \
  'sed -i "/<cstdio>/d" low/a.h'
# Headers that take the same precompiled header are compiled by one
# compiler, each as a translation unit of its own: what an earlier one
# declared is no help to a later one, and a fatal error in one hides no
# other's.
expect fail "a header that uses what an earlier header of its batch declares" "mid/x.h does not build on its own" \
  'printf "#pragma once\n#include <clocale>\n#include \"low/b.h\"\nnamespace mid { struct X { C c; }; }\n" >mid/x.h'
expect fail "a header of a batch after another one's fatal error" "mid/x.h does not build on its own" \
  'sed -i "s|#include <clocale>|#include <clocale>\n#include \"mid/missing.h\"|" mid/d.h
   printf "#pragma once\n#include <clocale>\n#include \"low/b.h\"\nnamespace mid { struct X { C c; }; }\n" >mid/x.h'
expect fail "the header with the fatal error, in the same batch" "mid/d.h does not build on its own" \
  'sed -i "s|#include <clocale>|#include <clocale>\n#include \"mid/missing.h\"|" mid/d.h'
expect pass "a changed header checks it and what reaches it, no other" "4 checked now, 1 passed before" \
  'printf "// changed\n" >>low/b.h'
[ "$failures" -eq 0 ]
