#!/usr/bin/env bash
# Fails when a library reaches a library listed after it in QUORVEL_ALL_DIRS
# of the top CMakeLists.txt: through an #include of one of its headers, or
# through a target it links (quorvel_library's DEPS, target_link_libraries,
# quorvel_tests ...). The list is read from CMakeLists.txt, so reordering it
# is the one way to change who may use whom.
#
# A library's tests (<dir>/tests/) and test support (<dir>/test_support/)
# follow the same rule as the library: their own library and those listed
# before it. The one addition: a header of testing/ that includes nothing of
# the project and has no source file of its own (small_stack.h,
# source_tree.h) depends on no library at all, so any test may include it.
#
# Usage: tools/check_layers.sh [root]   (default: the repository holding it)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

# Comments are dropped before the list's closing parenthesis is looked
# for: a comment with parentheses in it must not end the list early.
dirs=$(awk '/^set\(QUORVEL_ALL_DIRS/ { on = 1; next }
            on { sub(/#.*/, "") }
            on && /\)/ { exit }
            on { for (i = 1; i <= NF; i++) print $i }' CMakeLists.txt)
if [ -z "$dirs" ]; then
  echo "layers: no QUORVEL_ALL_DIRS list in $root/CMakeLists.txt" >&2
  exit 2
fi
existing=()
for d in $dirs; do [ -d "$d" ] && existing+=("$d"); done
# The folders at the top of the tree that are no library (bench, fuzz, ...):
# no library may include from them either.
tops=$(find . -mindepth 1 -maxdepth 1 -type d ! -name '.*' -printf '%f\n')

status=0
find "${existing[@]}" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \) | sort -u |
  awk -v dirlist="$dirs" -v toplist="$tops" '
  function owner(p,   i, best) {
    best = ""
    for (i = 1; i <= n; i++) if (index(p, D[i] "/") == 1 && length(D[i]) > length(best)) best = D[i]
    return best
  }
  function stem(p) { sub(/\.[a-z]+$/, "", p); return p }
  BEGIN {
    n = split(dirlist, D, /[ \n]+/)
    for (i = 1; i <= n; i++) rank[D[i]] = i
    nt = split(toplist, T, /\n/)
    for (i = 1; i <= nt; i++) top[T[i]] = 1
  }
  { file[++nf] = $0; known[$0] = 1; if ($0 ~ /\.(cpp|cc)$/) source[stem($0)] = 1 }
  END {
    for (k = 1; k <= nf; k++) {
      f = file[k]; ln = 0
      while ((getline line < f) > 0) {
        ln++
        if (line !~ /^[ \t]*#[ \t]*include[ \t]*"/) continue
        inc = line; sub(/^[^"]*"/, "", inc); sub(/".*/, "", inc)
        ni[f]++; incl[f, ni[f]] = inc; at[f, ni[f]] = ln
        if (inc in known) projectIncludes[f]++
      }
      close(f)
    }
    bad = 0
    for (k = 1; k <= nf; k++) {
      f = file[k]; a = owner(f)
      rest = substr(f, length(a) + 2)
      isTest = (rest ~ /^(tests|test_support)\//)
      for (j = 1; j <= ni[f]; j++) {
        inc = incl[f, j]; b = owner(inc)
        if (b == "") {
          first = inc; sub(/\/.*/, "", first)
          if ((first in top) && inc ~ /\//) {
            printf "%s:%d: includes %s, which belongs to no library of QUORVEL_ALL_DIRS\n", f, at[f, j], inc
            bad = 1
          }
          continue
        }
        if (rank[b] <= rank[a]) continue
        if (isTest && b == "testing" && (inc in known) && !projectIncludes[inc] && !(stem(inc) in source)) continue
        printf "%s:%d: %s includes %s: %s is listed after %s\n", f, at[f, j], (isTest ? "a test of " a : a), inc, b, a
        bad = 1
      }
    }
    exit bad
  }' >&2 || status=1

# The targets: every quorvel_library / quorvel_test_support / quorvel_tests /
# add_library / add_executable of a listed folder belongs to that folder;
# what a folder's CMakeLists.txt links or depends on must belong to it or to
# a folder listed before it.
cmakes=()
for d in "${existing[@]}"; do [ -f "$d/CMakeLists.txt" ] && cmakes+=("$d/CMakeLists.txt"); done
awk -v dirlist="$dirs" '
  BEGIN { n = split(dirlist, D, /[ \n]+/); for (i = 1; i <= n; i++) rank[D[i]] = i }
  FNR == 1 { dir = FILENAME; sub(/\/CMakeLists\.txt$/, "", dir); nfile++; dirOf[nfile] = dir }
  { line = $0; sub(/#.*/, "", line); text[nfile] = text[nfile] " " line }
  # Splits the text of one CMakeLists.txt into its commands: name(args).
  function commands(t, k,   c, depth, i, ch, name, args, open) {
    c = 0; depth = 0; name = ""; args = ""; open = 0
    for (i = 1; i <= length(t); i++) {
      ch = substr(t, i, 1)
      if (depth == 0) {
        if (ch == "(") { depth = 1; args = ""; continue }
        if (ch ~ /[A-Za-z0-9_]/) { if (open) { name = ""; open = 0 } name = name ch } else if (name != "") open = 1
        continue
      }
      if (ch == "(") depth++
      if (ch == ")") { depth--; if (depth == 0) { c++; cmdName[k, c] = tolower(name); cmdArgs[k, c] = args; name = ""; open = 0; continue } }
      args = args ch
    }
    return c
  }
  END {
    for (k = 1; k <= nfile; k++) {
      nc[k] = commands(text[k], k)
      for (c = 1; c <= nc[k]; c++) {
        m = split(cmdArgs[k, c], w, /[ \t]+/)
        name = cmdName[k, c]
        for (i = 1; i <= m; i++) if (w[i] != "") break
        if (name == "add_library" || name == "add_executable") targetDir[w[i]] = dirOf[k]
        if (name ~ /^quorvel_(library|test_support|tests)$/)
          for (i = 1; i < m; i++) if (w[i] == "NAME") targetDir[w[i + 1]] = dirOf[k]
      }
    }
    bad = 0
    for (k = 1; k <= nfile; k++) {
      a = dirOf[k]
      for (c = 1; c <= nc[k]; c++) {
        name = cmdName[k, c]
        if (name !~ /^(quorvel_(library|test_support|tests)|target_link_libraries|add_dependencies)$/) continue
        m = split(cmdArgs[k, c], w, /[ \t]+/)
        for (i = 1; i <= m; i++) {
          t = w[i]
          if (!(t in targetDir)) continue
          b = targetDir[t]
          if (rank[b] > rank[a]) {
            printf "%s/CMakeLists.txt: %s uses %s (%s), listed after %s\n", a, name, t, b, a
            bad = 1
          }
        }
      }
    }
    exit bad
  }' "${cmakes[@]}" >&2 || status=1

if [ "$status" -ne 0 ]; then
  echo "layers: a library uses one listed after it in QUORVEL_ALL_DIRS (move what it needs down, or reorder the list if the dependency truly goes the other way)" >&2
  exit 1
fi
echo "layers: every library uses only those listed before it ($(echo "$dirs" | wc -w) libraries)"
