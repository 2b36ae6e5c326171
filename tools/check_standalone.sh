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
# its own, so nothing is hidden. The files that take one precompiled
# header go to one compiler together, each its own translation unit.
#
# A file that passed before with the same text of every file of the tree it
# reaches (and the same flags, compiler and outside headers) is not compiled
# again: the results are kept beside the compiler cache, so a CI run whose
# cache is kept checks only what changed (STANDALONE_CACHE: another folder,
# or none).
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

# The precompiled headers: a few headers of the tree that many files
# include, chosen for what they save (the files that reach them, times how
# much they pull in), each file taking the largest one its own includes
# reach; a file that includes GoogleTest takes it in the same precompiled
# header. The plan: each file and the includes of its precompiled header.
# The third column: the files of the tree each file reaches (for the
# results kept from earlier checks, below), and 0 in the fourth when it
# reaches a quoted include that is no file of the tree (its text cannot be
# known here, so the file is always checked).
bases=${STANDALONE_BASES:-12}
echo "$files" >"$work/all"
printf '%s\n' $headers $sources | awk -v nbases="$bases" -v all="$work/all" \
  -v nextras="${STANDALONE_EXTRAS:-16}" -v minshare="${STANDALONE_SHARE:-4}" '
  # The includes of f, read once.
  function includes(f,   line, inc) {
    if (f in parsed) return
    parsed[f] = 1
    while ((getline line < f) > 0) {
      if (line !~ /^[ \t]*#[ \t]*include[ \t]*["<]/) continue
      inc = line; sub(/^[^"<]*/, "", inc)
      if (inc ~ /^"/) { sub(/^"/, "", inc); sub(/".*/, "", inc) } else { sub(/>.*/, ">", inc) }
      incl[f, ++ni[f]] = inc
    }
    close(f)
  }
  # Marks in reach[] everything f includes, followed to the end.
  function walk(f,   j) {
    includes(f)
    for (j = 1; j <= ni[f]; j++) {
      if (incl[f, j] in reach) continue
      reach[incl[f, j]] = 1
      if (incl[f, j] in known) walk(incl[f, j])
    }
  }
  BEGIN { while ((getline x < all) > 0) known[x] = 1; close(all) }
  { file[++nf] = $0; known[$0] = 1 }
  END {
    # What each file reaches; how much a header pulls in (an outside header
    # counts for more: the standard library is most of the cost).
    for (k = 1; k <= nf; k++) {
      f = file[k]
      delete reach; walk(f)
      w = 0; tree[k] = ""; whole[k] = 1
      for (x in reach) {
        w += (x ~ /^</) ? 4 : 1
        if (x in known) {
          if (x != f) tree[k] = tree[k] " " x
        } else if (x !~ /^</) whole[k] = 0
        if (x in known && x != f) { nusers[x]++; users[x, nusers[x]] = k }
      }
      weight[f] = w
      gtest[k] = ("<gtest/gtest.h>" in reach)
      idx[f] = k
      olist[k] = ""
      for (x in reach) if (x ~ /^</) { outside[k, x] = 1; olist[k] = olist[k] " " x }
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
    # The outside headers a file reaches beyond its base (the standard
    # library, mostly) still cost a parse each: the ones most files share
    # go into a second precompiled header chained onto the base, holding
    # only those of them the file reaches itself. A set that few files
    # share falls back to fewer of them.
    for (k = 1; k <= nf; k++) {
      bk = (k in base) ? idx[base[k]] : 0
      no = split(olist[k], ox, " ")
      for (i = 1; i <= no; i++) {
        if (ox[i] == "<gtest/gtest.h>") continue
        if (bk && (bk SUBSEP ox[i]) in outside) continue
        extra[k, ox[i]] = 1; nextra[ox[i]]++
      }
    }
    nt = 0
    while (nt < nextras) {
      top = ""
      for (x in nextra)
        if (!(x in ranked) && (top == "" || nextra[x] > nextra[top] || (nextra[x] == nextra[top] && x < top))) top = x
      if (top == "" || nextra[top] < minshare) break
      ranked[top] = 1; rank[++nt] = top
    }
    for (k = 1; k <= nf; k++) {
      b = (k in base) ? "\"" base[k] "\"" : ""
      if (gtest[k]) b = b (b == "" ? "" : " ") "<gtest/gtest.h>"
      basestr[k] = b
      e = ""
      for (j = 1; j <= nt; j++) {
        level[k, j] = e
        if (!((k SUBSEP rank[j]) in extra)) continue
        e = e (e == "" ? "" : " ") rank[j]
        level[k, j] = e
        share[b "|" e]++
      }
    }
    for (k = 1; k <= nf; k++) {
      e = ""
      for (j = nt; j >= 1; j--)
        if (share[basestr[k] "|" level[k, j]] >= minshare) { e = level[k, j]; break }
      print file[k] "\t" basestr[k] "\t" tree[k] "\t" whole[k] "\t" e
    }
  }' >"$work/plan"

# One precompiled header for each set of includes the plan names.
awk -F'\t' '$2 != "" { print $2 }' "$work/plan" | sort -u | awk -v work="$work" '{
  print NR "\t" $0
  n = split($0, inc, / /)
  for (i = 1; i <= n; i++) print "#include " inc[i] > (work "/pch." NR ".h")
}' >"$work/pchs"
# Each first precompiled header parses the standard library and the
# automation layer again, when most of them reach one header of the tree
# (platform/automation/variant.h): the one the most others reach is made
# first, and those others are made on it (-include-pch), so what they
# share is parsed once. A header made on it still sees only what its own
# includes reach. One level only: Clang 14 crashed reading a chain of such
# headers six deep (docs/build.md).
awk -F'\t' -v work="$work" '
  NR == FNR { reach[$1] = " " $3 " "; next }
  { id[FNR] = $1; gt[FNR] = ($2 ~ /<gtest\/gtest.h>/); h[FNR] = ""
    if (match($2, /"[^"]*"/)) h[FNR] = substr($2, RSTART + 1, RLENGTH - 2) }
  # Whether the header of set x can be made on the header of set r.
  function on(x, r) {
    if (x == r || h[x] == "" || h[r] == "" || (gt[r] && !gt[x])) return 0
    return h[x] == h[r] ? gt[x] && !gt[r] : index(reach[h[x]], " " h[r] " ") > 0
  }
  END {
    top = 0; most = 0
    for (r = 1; r <= FNR; r++) {
      n = 0
      for (x = 1; x <= FNR; x++) n += on(x, r)
      if (n > most) { most = n; top = r }
    }
    for (x = 1; top && x <= FNR; x++) if (on(x, top)) print id[top] > (work "/pch." id[x] ".on")
  }' "$work/plan" "$work/pchs"
# The second precompiled headers, chained onto the first (pch.N.on names
# the first, when there is one): numbered after them.
awk -F'\t' '$5 != "" { print $2 "\t" $5 }' "$work/plan" | sort -u |
  awk -F'\t' -v work="$work" -v first="$(wc -l <"$work/pchs")" '
    NR == FNR && FILENAME != "-" { id[$2] = $1; next }
    { n = first + FNR
      print n "\t" $1 "\t" $2
      if ($1 != "") print id[$1] > (work "/pch." n ".on")
      m = split($2, inc, / /)
      for (i = 1; i <= m; i++) print "#include " inc[i] > (work "/pch." n ".h") }' "$work/pchs" - >"$work/pchs2"
# --plan: show which precompiled headers each file takes, and stop.
if [ "${1:-}" = --plan ]; then
  # Each header, and the one it is made on.
  cat "$work/pchs" "$work/pchs2" | while IFS= read -r line; do
    id=${line%%$'\t'*}
    if [ -f "$work/pch.$id.on" ]; then echo "$line	(on $(cat "$work/pch.$id.on"))"; else echo "$line"; fi
  done
  awk -F'\t' '{ n[$2 ($5 == "" ? "" : " + " $5)]++ } END { for (b in n) print n[b] "\t" (b == "" ? "(none)" : b) }' "$work/plan" | sort -rn
  exit 0
fi
# Clang can instantiate the headers' templates once, in the precompiled
# header, instead of in every file that takes it: about a tenth less CPU.
# The compiler is asked once what it is and where its own headers lie
# (-v): its version chooses these flags, and it goes with those folders
# into the kept results' key (below). Its command lines (indented) name the
# folder it runs in and are left out.
probe=$("$cxx" -x c++ -E -v - </dev/null 2>&1 >/dev/null || true)
version=$(grep -v '^ ' <<<"$probe" || true)
pch_flags=()
case $(head -1 <<<"$version") in *clang*) pch_flags=(-fpch-instantiate-templates) ;; esac
echo "${pch_flags[*]}" >"$work/pch_flags"
# Each compile costs Clang's start besides (its libraries' relocations and
# pages: about 0.2 s of CPU, a third of a small header's check), so the
# front end (cc1) is run directly, as the driver would run it, and given
# many files at once: it compiles each as a translation unit of its own,
# in turn, with nothing of one kept for the next but the files it has read
# (docs/build.md, "Files that build on their own"). The driver shows the
# front end's command line once (-###) for a placeholder input; that input
# and -disable-free (which leaks each unit's memory, fresh pages for the
# next) are left out. A compiler without such a line runs as a driver.
front_end() {
  local out=$1; shift
  local line args=()
  # shellcheck disable=SC2046
  line=$("$cxx" $(cat "$work/flags") "$@" -### 2>&1 | grep -- '"-cc1"' || true)
  if [ -z "$line" ] || [ "$(printf '%s\n' "$line" | wc -l)" != 1 ]; then : >"$out"; return; fi
  # The line is quoted for a shell, by the compiler itself.
  eval "args=($line)"
  local a skip=0
  for a in "${args[@]}"; do
    if [ "$skip" = 1 ]; then skip=0; continue; fi
    case $a in
      -disable-free) ;;
      -main-file-name|-o) skip=1 ;;
      "$work"/placeholder.*) ;;
      *) printf '%s\n' "$a" ;;
    esac
  done >"$out"
}
# The two lines are asked for only when a file is left to check, and kept
# beside the results under their key (the compiler, its version, the flags,
# the script), the clone's root left out: each costs a start of the driver,
# about 0.2 s of CPU.
front_ends() {
  local kept='' k line
  [ -n "$cache" ] && kept=$cache/cc1-$(cat "$work/global")
  if [ -n "$kept" ] && [ -f "$kept.check" ] && [ -f "$kept.pch" ]; then
    for k in check pch; do
      while IFS= read -r line; do printf '%s\n' "${line//<root>/"$root"}"; done <"$kept.$k" >"$work/cc1.$k"
    done
    touch "$kept.check" "$kept.pch"
    return
  fi
  : >"$work/placeholder.cpp"; : >"$work/placeholder.h"
  # shellcheck disable=SC2046
  front_end "$work/cc1.check" -fsyntax-only -x c++ "$work/placeholder.cpp"
  # shellcheck disable=SC2046
  front_end "$work/cc1.pch" $(cat "$work/pch_flags") -x c++-header "$work/placeholder.h" -o "$work/placeholder.pch"
  if [ -n "$kept" ]; then
    for k in check pch; do
      while IFS= read -r line; do printf '%s\n' "${line//"$root"/<root>}"; done <"$work/cc1.$k" >"$kept.$k.$$"
      mv "$kept.$k.$$" "$kept.$k"
    done
  fi
}
# The command that checks files: the front end, or the driver with the flags.
compiler() {
  if [ -s "$work/cc1.$1" ]; then
    mapfile -t cmd <"$work/cc1.$1"
    pch_opt=(-fno-validate-pch)
  else
    # shellcheck disable=SC2207
    cmd=("$cxx" $(cat "$work/flags"))
    # shellcheck disable=SC2207
    if [ "$1" = pch ]; then cmd+=($(cat "$work/pch_flags") -x c++-header); else cmd+=(-fsyntax-only -x c++); fi
    pch_opt=(-Xclang -fno-validate-pch)
  fi
}
make_pch() {
  local cmd pch_opt on=() under
  compiler pch
  # The header was made moments ago from these very files: checking it
  # against them again would only cost time.
  if [ -f "$work/pch.$1.on" ]; then
    read -r under <"$work/pch.$1.on"
    on=(-include-pch "$work/pch.$under.pch" "${pch_opt[@]}")
  fi
  # A header that fails here fails on its own too: the precompiled header
  # holds it and what its includes reach, nothing more.
  local out
  if ! out=$("${cmd[@]}" "${on[@]}" "$work/pch.$1.h" -o "$work/pch.$1.pch" 2>&1); then
    printf '== %s does not build on its own:\n%s\n' "$(sed -n 's/^#include "\(.*\)"$/\1/p' "$work/pch.$1.h" | paste -sd ' ' -)" "$out"
    return 1
  fi
}
export -f make_pch compiler
export work cxx

# Results kept from earlier checks, as a compiler cache keeps objects: a file
# that passed with the very same text of every file of the tree it reaches,
# the same flags and compiler, the same outside headers (their names, sizes
# and times) and the same check passes again without a compile. The key
# leaves the clone's path out, so another clone of the same commit finds the
# results (a warm CI run). The results live beside the compiler cache
# (STANDALONE_CACHE chooses another folder, STANDALONE_CACHE=none keeps
# none); results not used for 30 days are removed.
cache=${STANDALONE_CACHE-}
if [ -z "$cache" ]; then
  if [ -n "${CCACHE_DIR:-}" ]; then cache=$CCACHE_DIR/quorvel-standalone
  elif command -v ccache >/dev/null; then cache=$(ccache -k cache_dir)/quorvel-standalone
  else cache=${XDG_CACHE_HOME:-$HOME/.cache}/quorvel-standalone
  fi
fi
[ "$cache" = none ] && cache=
# The key of each line of the plan (its number), "-" when it has none.
: >"$work/keys"
if [ -n "$cache" ]; then
  mkdir -p "$cache"
  find "$cache" -type f -mtime +30 -delete 2>/dev/null || true
  outside_dirs=$( { printf '%s\n' "$probe" |
                    awk '/^#include <...> search starts here:/ { on = 1; next } /^End of search list/ { on = 0 } on { print $1 }'
                  tr ' ' '\n' <"$work/flags" | sed -n 's/^-\(I\|isystem\)//p' | grep -v "^$root" || true; } | sort -u)
  {
    echo "$cxx"; echo "$version"
    sed "s|$root|<root>|g" "$work/flags"; cat "$work/pch_flags"
    sha1sum <"$root/tools/check_standalone.sh"
    # shellcheck disable=SC2086
    find $outside_dirs -type f -printf '%p %s %T@\n' 2>/dev/null | sort -u | sha1sum
  } | sha1sum | cut -c1-40 >"$work/global"
  (cd "$root" && printf '%s\n' $files | xargs sha1sum) >"$work/sums"
  mkdir "$work/m"
  # Every file of the tree a file reaches, with the sum of its text, sorted
  # by name; one material file a line of the plan, whose sum is the key.
  awk -F'\t' -v global="$(cat "$work/global")" '
    NR == FNR { sum[substr($0, 43)] = substr($0, 1, 40); next }
    $4 != 1 { next }
    { k = FNR
      print k "\t " global " " $2 " " $5
      print k "\t=" $1 " " sum[$1]
      n = split($3, t, " ")
      for (i = 1; i <= n; i++) print k "\t" t[i] " " sum[t[i]] }' "$work/sums" "$work/plan" |
    LC_ALL=C sort -t"$(printf '\t')" -k1,1n -k2,2 |
    awk -F'\t' -v m="$work/m" '$1 != last { if (last != "") close(m "/" last); last = $1 }
                                { print $2 > (m "/" $1) }'
  (cd "$work/m" && find . -type f -printf '%f\n' | xargs -r sha1sum) |
    awk '{ sub(/^\.\//, "", $2); print $2, $1 }' >"$work/keys"
fi

# Checks the files of one line of $work/batches (the number of their
# precompiled header, 0 for none, then "file key" pairs) in one compiler.
# Each header is the whole of a translation unit of its own: a file of one
# line that includes it. A header marked "=" is the one its precompiled
# header holds: that header was made of it alone, so what is left of its
# check is the work a translation unit does at its end, which a
# precompiled header leaves to the unit that takes it (the virtual
# functions of the templates whose tables it uses, the functions it uses
# but never defines): an empty unit that takes the header does exactly
# that. When the batch fails, each of its files is checked alone, so that
# the message names those that fail (after a fatal error the compiler says
# nothing more of the batch's later files).
check_batch() {
  local id=$1 cmd pch_opt pch=() files=() keys=() inputs=() i
  shift
  compiler check
  [ "$id" != 0 ] && pch=(-include-pch "$work/pch.$id.pch" "${pch_opt[@]}")
  while [ $# -gt 0 ]; do
    keys+=("$2")
    case $1 in
      =*) files+=("${1#=}"); inputs+=("$work/empty.cpp") ;;
      # The unit's name by the shell itself, not a process a header.
      *.h) files+=("$1"); i=$work/tu/${1//\//@}.cpp
           printf '#include "%s"\n' "$1" >"$i"; inputs+=("$i") ;;
      *) files+=("$1"); inputs+=("$1") ;;
    esac
    shift 2
  done
  local out status=0
  if ! out=$("${cmd[@]}" "${pch[@]}" "${inputs[@]}" 2>&1); then
    [ ${#inputs[@]} = 1 ] && { printf '== %s does not build on its own:\n%s\n' "${files[0]}" "$out"; return 1; }
    for i in "${!inputs[@]}"; do
      if ! out=$("${cmd[@]}" "${pch[@]}" "${inputs[$i]}" 2>&1); then
        printf '== %s does not build on its own:\n%s\n' "${files[$i]}" "$out"
        keys[i]=-; status=1
      fi
    done
  fi
  for i in "${keys[@]}"; do if [ "$i" != - ]; then : >"$cache/$i"; fi; done
  return "$status"
}
export -f check_batch
export cache
# Each file with the number of its precompiled header (0: none) and its key;
# those whose key holds a result are not checked again.
awk -F'\t' 'FILENAME == ARGV[1] { id[$2] = $1; next }
             FILENAME == ARGV[2] { id[$2 "|" $3] = $1; next }
             FILENAME == ARGV[3] { split($0, w, " "); key[w[1]] = w[2]; next }
             { p = ($5 != "") ? id[$2 "|" $5] : ($2 == "" ? 0 : id[$2])
               print $1, p, (FNR in key ? key[FNR] : "-") }' \
  "$work/pchs" "$work/pchs2" "$work/keys" "$work/plan" >"$work/todo"
# ONLY: a pattern (an extended regular expression) of the files to check,
# for a look at one folder; they take the precompiled headers the whole
# check would give them.
if [ -n "${ONLY:-}" ]; then
  awk -v only="$ONLY" '$1 ~ only' "$work/todo" >"$work/todo.only"
  mv "$work/todo.only" "$work/todo"
fi
: >"$work/run"
kept=0
while read -r f id key; do
  if [ "$key" != - ] && [ -e "$cache/$key" ]; then
    echo "$cache/$key" >>"$work/kept"
    kept=$((kept + 1))
  else
    echo "$f $id $key" >>"$work/run"
  fi
done <"$work/todo"
[ -s "$work/kept" ] && xargs touch <"$work/kept"
[ -s "$work/run" ] && front_ends

# A header that a precompiled header is made of alone (one many files take,
# or the shared one) is compiled on its own when that header is made: the
# same flags, and before its text only what its own includes reach (the
# header it is made on). Compiling it again in a batch, on top of a smaller
# header, would parse it and what it reaches beyond that a second time. So
# when its precompiled header is made anyway, it is checked by that making
# and by an empty unit that takes the header (marked "=", see check_batch).
# A header that includes GoogleTest itself is alone in the header of it
# and GoogleTest too: GoogleTest after it adds nothing.
awk -v work="$work" '
  # Marks p and the headers it is made on as made.
  function mark(p,   on) {
    while (p != 0 && !(p in made)) {
      made[p] = 1
      on = 0
      if ((getline on < (work "/pch." p ".on")) <= 0) on = 0
      close(work "/pch." p ".on")
      p = on
    }
  }
  FILENAME == ARGV[1] {
    split($0, w, "\t")
    if (w[2] ~ /<gtest\/gtest\.h>/) gtest[w[1]] = 1
    next
  }
  FILENAME == ARGV[2] {
    split($0, w, "\t")
    if (w[2] ~ /^"[^"]*"$/) alone[substr(w[2], 2, length(w[2]) - 2)] = w[1]
    else if (match(w[2], /^"[^"]*" <gtest\/gtest\.h>$/)) {
      h = substr(w[2], 2, index(substr(w[2], 2), "\"") - 1)
      if ((h in gtest) && !(h in alone)) alone[h] = w[1]
    }
    next
  }
  { f[++n] = $1; id[n] = $2; key[n] = $3; mark($2) }
  END {
    for (i = 1; i <= n; i++)
      if ((f[i] in alone) && (alone[f[i]] in made)) print "=" f[i], alone[f[i]], key[i]
      else print f[i], id[i], key[i]
  }' "$work/plan" "$work/pchs" "$work/run" >"$work/run.alone"
mv "$work/run.alone" "$work/run"

# The precompiled headers the files still to check take, and those they are
# made on, by depth: those made on none first, then those made on them, and
# so on (three deep at most: a second one on a first one on the shared one).
awk '$2 != 0 { print $2 }' "$work/run" | sort -un >"$work/needed"
: >"$work/depths"
for id in $(cat "$work/needed"); do
  d=0 at=$id
  while true; do
    echo "$d $at" >>"$work/depths"
    [ -f "$work/pch.$at.on" ] || break
    read -r at <"$work/pch.$at.on"; d=$((d + 1))
  done
done
# A header's number: the most steps from a header a file takes down to it.
# The largest go first, so each is made after the one it is made on.
awk '!($2 in d) || $1 > d[$2] { d[$2] = $1 } END { for (i in d) print d[i], i }' "$work/depths" >"$work/depths.max"
status=0
for d in $(cut -d' ' -f1 "$work/depths.max" | sort -un -r); do
  [ "$status" = 0 ] || break
  awk -v d="$d" '$1 == d { print $2 }' "$work/depths.max" | xargs -r -P "$jobs" -I{} bash -c 'make_pch {}' || status=1
done
# The files still to check, in batches of one precompiled header each: at
# most STANDALONE_BATCH files (default 24) a batch, and the files of a
# header shared evenly between as many batches as that needs, so that the
# jobs end together; the largest batches start first.
mkdir "$work/tu"
: >"$work/empty.cpp"
awk -v most="${STANDALONE_BATCH:-24}" '
  { n[$2]++; f[$2, n[$2]] = $1 " " $3 }
  END {
    for (id in n) {
      b = int((n[id] + most - 1) / most); per = int((n[id] + b - 1) / b)
      for (i = 1; i <= n[id]; i += per) {
        line = ""; c = 0
        for (j = i; j < i + per && j <= n[id]; j++) { line = line " " f[id, j]; c++ }
        print c "\t" id line
      }
    }
  }' "$work/run" | sort -t"$(printf '\t')" -k1,1rn | cut -f2 >"$work/batches"
[ "$status" = 0 ] && { xargs -r -P "$jobs" -L 1 bash -c 'check_batch "$@"' _ <"$work/batches" || status=1; }
count=$(wc -l <"$work/todo")
if [ "$status" -ne 0 ]; then
  echo "standalone: a file builds only inside a merged batch: include what it uses" >&2
  exit 1
fi
echo "standalone: $count files build on their own ($((count - kept)) checked now, $kept passed before with the same text)"
