#!/usr/bin/env bash
# Checks that the code builds without merged batches (-DQUORVEL_UNITY=OFF)
# without building it a second time: every header of the libraries is
# compiled on its own (a translation unit that includes only it), syntax
# only, and so are the source files named in tools/standalone_sources.txt.
# A header that leans on what another file of its batch happened to include
# fails here; a full build without batches would cost as much as CI's own
# build (docs/build.md, "Files that build on their own").
#
# The flags are those of the build in BUILD_DIR (default build-tests; its
# compile_commands.json), per folder: the include folders and definitions of
# every target of the folder, so Qt's headers are found for
# platform/forms/qt and host/gui. Without that build a folder
# build-standalone is configured (not built) for them.
#
# Most headers include platform/automation/object.h, whose standard headers
# are most of what a header costs to parse. A precompiled header of a set of
# includes is used for every header whose own includes, followed to the end,
# hold all of that set: the header's text then sees exactly what it sees on
# its own, so nothing is hidden.
#
# JOBS: compilers at once (default: one per core). --all checks every source
# file as well (as costly as a build without batches).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$("$root/tools/jobs.sh")
build=${BUILD_DIR:-$root/build-tests}
cxx=${CXX:-$(command -v clang++ || command -v g++)}

if [ ! -f "$build/compile_commands.json" ]; then
  build=$root/build-standalone
  if [ ! -f "$build/compile_commands.json" ]; then
    cc=${CC:-$(command -v clang || command -v gcc)}
    cmake -S "$root" -B "$build" -G Ninja -DQUORVEL_DIRS= -DQUORVEL_TESTS=ON -DQUORVEL_BENCH=OFF \
      -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_C_COMPILER="$cc" >/dev/null
  fi
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Comments go before the closing parenthesis is looked for (one with
# parentheses in it must not end the list early).
dirs=$(awk '/^set\(QUORVEL_ALL_DIRS/ { on = 1; next }
            on { sub(/#.*/, "") }
            on && /\)/ { exit }
            on { for (i = 1; i <= NF; i++) print $i }' CMakeLists.txt)
existing=()
for d in $dirs; do [ -d "$d" ] && existing+=("$d"); done

# The flags: the compiler's language and warning options of the first
# target, and the include folders and definitions of all targets (Qt's for
# the window program and the forms' Qt presenter, GoogleTest's for the
# tests), so that one set serves every file and one precompiled header
# serves every set of common includes. Sanitizers, debug information,
# outputs and inputs are left out: a syntax check needs none of them.
awk '
  /"command":/ {
    line = $0
    sub(/^[^:]*: *"/, "", line); sub(/",? *$/, "", line)
    n = split(line, w, /[ \t]+/)
    for (i = 2; i <= n; i++) {
      t = w[i]
      if (t == "-o" || t == "-MF" || t == "-MT" || t == "-c") { i++; continue }
      if (t ~ /^-(I|isystem|D)$/) { t = t w[++i] }
      else if (t !~ /^-(I|D)/ && (seenBase || t !~ /^-(std=|W|pedantic)/)) continue
      if (t ~ /^-D/) {
        # One definition a macro; those that hold a quoted text (where
        # QtTest finds its folders) are no matter for a syntax check.
        if (t ~ /[\\"]/) continue
        name = t; sub(/=.*/, "", name)
        if (name in defined) continue
        defined[name] = 1
      }
      if (!(t in seen)) { seen[t] = 1; out = out " " t }
    }
    seenBase = 1
  }
  END { print out }' "$build/compile_commands.json" >"$work/flags"

# What each file includes, followed to the end: the files of the tree
# ("a/b.h") and the outside headers named in them (<gtest/gtest.h>).
files=$(find "${existing[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) | sort -u)
headers=$(echo "$files" | grep '\.h$')
sources=$(grep -vE '^[[:space:]]*(#|$)' tools/standalone_sources.txt 2>/dev/null || true)
# --all: every source file too, which costs about as much as a build.
[ "${1:-}" = --all ] && sources=$(echo "$files" | grep '\.cpp$')
# ONLY: a pattern (grep -E) of the files to check, for a look at one folder.
if [ -n "${ONLY:-}" ]; then
  headers=$(echo "$headers" | grep -E "$ONLY" || true)
  sources=$(echo "$sources" | grep -E "$ONLY" || true)
fi

# The precompiled headers: a few headers of the tree that many files
# include, chosen for what they save (the files that reach them, times how
# much they pull in), each file taking the largest one its own includes
# reach; a file that includes GoogleTest takes it in the same precompiled
# header. The plan: each file and the includes of its precompiled header.
bases=${STANDALONE_BASES:-12}
printf '%s\n' $headers $sources | awk -v nbases="$bases" '
  # Marks in reach[] everything f includes, followed to the end.
  function walk(f,   j) {
    for (j = 1; j <= ni[f]; j++) {
      if (incl[f, j] in reach) continue
      reach[incl[f, j]] = 1
      if (incl[f, j] in known) walk(incl[f, j])
    }
  }
  { file[++nf] = $0; known[$0] = 1 }
  END {
    for (k = 1; k <= nf; k++) {
      f = file[k]
      while ((getline line < f) > 0) {
        if (line !~ /^[ \t]*#[ \t]*include[ \t]*["<]/) continue
        inc = line; sub(/^[^"<]*/, "", inc)
        if (inc ~ /^"/) { sub(/^"/, "", inc); sub(/".*/, "", inc) } else { sub(/>.*/, ">", inc) }
        incl[f, ++ni[f]] = inc
      }
      close(f)
    }
    # What each file reaches; how much a header pulls in (an outside header
    # counts for more: the standard library is most of the cost).
    for (k = 1; k <= nf; k++) {
      f = file[k]
      delete reach; walk(f)
      w = 0
      for (x in reach) {
        w += (x ~ /^</) ? 4 : 1
        if (x in known && x != f) { nusers[x]++; users[x, nusers[x]] = k }
      }
      weight[f] = w
      gtest[k] = ("<gtest/gtest.h>" in reach)
    }
    for (b = 1; b <= nbases; b++) {
      top = ""; topGain = 0
      for (c in nusers) {
        if (c in picked || c !~ /\.h$/) continue
        gain = 0
        for (u = 1; u <= nusers[c]; u++) {
          k = users[c, u]
          if (weight[c] > best[k]) gain += weight[c] - best[k]
        }
        if (gain > topGain) { topGain = gain; top = c }
      }
      if (top == "") break
      picked[top] = 1
      for (u = 1; u <= nusers[top]; u++) {
        k = users[top, u]
        if (weight[top] > best[k]) { best[k] = weight[top]; base[k] = top }
      }
    }
    for (k = 1; k <= nf; k++) {
      b = (k in base) ? "\"" base[k] "\"" : ""
      if (gtest[k]) b = b (b == "" ? "" : " ") "<gtest/gtest.h>"
      print file[k] "\t" b
    }
  }' >"$work/plan"

# One precompiled header for each set of includes the plan names.
awk -F'\t' '$2 != "" { print $2 }' "$work/plan" | sort -u | awk -v work="$work" '{
  print NR "\t" $0
  n = split($0, inc, / /)
  for (i = 1; i <= n; i++) print "#include " inc[i] > (work "/pch." NR ".h")
}' >"$work/pchs"
# --plan: show which precompiled header each file takes, and stop.
if [ "${1:-}" = --plan ]; then
  cat "$work/pchs"
  awk -F'\t' '{ n[$2]++ } END { for (b in n) print n[b] "\t" (b == "" ? "(none)" : b) }' "$work/plan" | sort -rn
  exit 0
fi
# Clang can instantiate the headers' templates once, in the precompiled
# header, instead of in every file that takes it: about a tenth less CPU.
pch_flags=()
case $("$cxx" --version 2>/dev/null | head -1) in *clang*) pch_flags=(-fpch-instantiate-templates) ;; esac
echo "${pch_flags[*]}" >"$work/pch_flags"
make_pch() {
  # shellcheck disable=SC2046
  "$cxx" $(cat "$work/flags") $(cat "$work/pch_flags") -x c++-header "$work/pch.$1.h" -o "$work/pch.$1.pch"
}
export -f make_pch
export work cxx
cut -f1 "$work/pchs" | xargs -r -P "$jobs" -I{} bash -c 'make_pch {}'

check_one() {
  local f=$1 id=$2 pch=()
  # The header was made moments ago from these very files: checking it
  # against them again would only cost time.
  [ "$id" != 0 ] && pch=(-include-pch "$work/pch.$id.pch" -Xclang -fno-validate-pch)
  local input=(-x c++ "$f")
  # A header is the whole of a translation unit of its own.
  case $f in *.h) input=(-x c++ -) ;; esac
  # shellcheck disable=SC2046
  if ! out=$(printf '#include "%s"\n' "$f" | "$cxx" $(cat "$work/flags") "${pch[@]}" -fsyntax-only "${input[@]}" 2>&1); then
    printf '== %s does not build on its own:\n%s\n' "$f" "$out"
    return 1
  fi
}
export -f check_one
status=0
# Each file with the number of its precompiled header (0: none).
awk -F'\t' 'NR == FNR { id[$2] = $1; next } { print $1, ($2 == "" ? 0 : id[$2]) }' "$work/pchs" "$work/plan" |
  xargs -r -P "$jobs" -L 1 bash -c 'check_one "$@"' _ || status=1
count=$(wc -l <"$work/plan")
if [ "$status" -ne 0 ]; then
  echo "standalone: a file builds only inside a merged batch: include what it uses" >&2
  exit 1
fi
echo "standalone: $count files build on their own"
