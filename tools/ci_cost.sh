#!/usr/bin/env bash
# What CI costs, measured as CI runs it: a fresh clone of one commit, an empty
# compiler cache of its own (never the shared one), `.ci/run` under
# /usr/bin/time -v, pinned to two cores with two jobs.
#
#   tools/ci_cost.sh [options] [SOURCE [COMMIT]]
#
# SOURCE is a repository or worktree (default: this one), COMMIT what to check
# out (default: its HEAD). Options:
#   --warm        first a cold run in one clone, then a second clone at
#                 another path run with the cache the first one filled: both
#                 are reported
#   --same-path   with --warm: the second clone takes the first one's place
#                 (the first removed), as a CI service that checks out at one
#                 path gives it: its compiles can hit in ccache's direct mode and
#                 the shared precompiled headers come from the cache
#   --cpus LIST   the cores to pin to (taskset -c; default 0,1)
#   --jobs N      JOBS for .ci/run (default 2)
#   --tmp DIR     where the clones and the cache go (default: TMPDIR or /tmp)
#   --keep        keep the clones, their logs and the cache
#   --cmake ARGS  extra arguments for test.sh's cmake (QUORVEL_CMAKE_ARGS),
#                 to measure a variant of the build
#   --env N=V     a variable for .ci/run's environment (again for more), such
#                 as QUORVEL_TEST_OPT=-O1
#   --cache DIR   one warm run only, with DIR as its compiler cache: one that
#                 an earlier build of the same commit filled (the shared
#                 cache after a `.ci/run` of it), as a CI service that keeps
#                 its cache gives the next run. Its statistics are zeroed
#                 and count every build that uses it meanwhile.
# The report goes to stdout and, with every log, into the run's folder; that
# folder is removed at the end unless --keep.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
warm=0 same_path=0 cpus=0,1 jobs=2 keep=0 tmp=${TMPDIR:-/tmp} cmake_args="" envs=() kept_cache=""
while [ $# -gt 0 ]; do
  case $1 in
    --warm) warm=1 ;;
    --same-path) same_path=1 ;;
    --cpus) cpus=$2; shift ;;
    --jobs) jobs=$2; shift ;;
    --tmp) tmp=$2; shift ;;
    --keep) keep=1 ;;
    --cmake) cmake_args=$2; shift ;;
    --env) envs+=("$2"); shift ;;
    --cache) kept_cache=$(cd "$2" && pwd); shift ;;
    -h|--help) sed -n '2,/^set -e/p' "$0" | sed '$d;s/^# \{0,1\}//'; exit 0 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
  shift
done
source=${1:-$here}
commit=$(git -C "$source" rev-parse "${2:-HEAD}")
run=$(mktemp -d "$tmp/qv-ci-cost-XXXXXX")
cleanup() { [ "$keep" = 1 ] || rm -rf "$run"; }
trap cleanup EXIT
report=$run/report.txt
cache_dir=${kept_cache:-$run/ccache}

# One measured run of .ci/run in a fresh clone at $run/$1 (or at $2), with
# the cache in $cache_dir.
measure() {
  local name=$1 clone=${2:-$run/$1}
  git clone -q --no-checkout "$source" "$clone"
  git -C "$clone" checkout -q --detach "$commit"
  mkdir -p "$cache_dir"
  CCACHE_DIR=$cache_dir ccache -z >/dev/null
  local status=0
  (cd "$clone" && env CI=true CCACHE_DIR="$cache_dir" JOBS="$jobs" QUORVEL_CMAKE_ARGS="$cmake_args" "${envs[@]}" \
     /usr/bin/time -v -o "$run/$name.time" taskset -c "$cpus" bash .ci/run </dev/null \
     >"$run/$name.log" 2>&1) || status=$?
  summarise "$name" "$clone" "$status" | tee -a "$report"
  [ "$status" = 0 ] || { echo "$name: .ci/run failed ($status), log in $run/$name.log" >&2; keep=1; exit 1; }
}

seconds() {  # "h:mm:ss" or "m:ss.cc" to seconds
  awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; printf "%.0f", s }' <<<"$1"
}

summarise() {
  local name=$1 clone=$2 status=$3 t=$run/$1.time
  local user sys wall rss load
  user=$(sed -n 's/.*User time (seconds): //p' "$t")
  sys=$(sed -n 's/.*System time (seconds): //p' "$t")
  wall=$(seconds "$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$t")")
  rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$t")
  load=$(cut -d' ' -f1-3 /proc/loadavg)
  echo "== $name: commit $(git -C "$clone" rev-parse --short HEAD), cores $cpus, JOBS=$jobs${cmake_args:+, cmake $cmake_args}${envs[*]:+, ${envs[*]}}, exit $status"
  echo "   load average at the end (1, 5, 15 min): $load; $(nproc) cores in the machine"
  awk -v u="$user" -v s="$sys" -v w="$wall" -v r="$rss" 'BEGIN {
    cpu = u + s
    printf "   wall %d s (%.1f min); CPU %.0f s = %.0f user + %.0f sys (%.1f min); CPU/2 = %.1f min; largest process %.2f GB\n",
      w, w / 60, cpu, u, s, cpu / 60, cpu / 120, r / 1048576 }'
  local cache
  cache=$(CCACHE_DIR=$cache_dir ccache --print-stats 2>/dev/null |
    awk '$1 ~ /^(direct_cache_hit|preprocessed_cache_hit|cache_miss)$/ { v[$1] = $2 }
         END { printf "%d direct + %d preprocessed hits, %d misses", v["direct_cache_hit"], v["preprocessed_cache_hit"], v["cache_miss"] }')
  echo "   compiler cache: $cache"
  local log=$clone/build-tests/.ninja_log
  if [ -f "$log" ]; then
    # .ninja_log (v5): start and end in ms, mtime, output, hash. A rebuilt
    # output's last line counts. A step with several outputs (a precompiled
    # header and its checksum, under a relative and an absolute name) has a
    # line for each, with the same start, end and hash: it counts once, under
    # its shortest name. Compiles are the steps whose output ends in .o.
    awk -F'\t' 'NR > 1 { d[$4] = $2 - $1; k[$4] = $1 " " $2 " " $5 } END {
        for (o in d) if (!(k[o] in name) || length(o) < length(name[k[o]])) { name[k[o]] = o; t[k[o]] = d[o] }
        for (s in name) printf "%.1f\t%s\n", t[s] / 1000, name[s] }' "$log" >"$run/$name.steps"
    awk -F'\t' '{ if ($2 ~ /\.o$/) { c += $1; n++ } else { l += $1; m++ } } END {
        printf "   ninja: %d compiles %.0f s, %d other steps (links, copies) %.0f s, added up\n", n, c, m, l }' "$run/$name.steps"
    echo "   ten costliest compiles (s, wall under two jobs):"
    awk -F'\t' '$2 ~ /\.o$/ { print $1, $2 }' "$run/$name.steps" | sort -rn | head -10 | sed 's/^/     /'
    echo "   ten costliest links and other steps:"
    awk -F'\t' '$2 !~ /\.o$/ && $2 !~ /stamp|\.a$/ { print $1, $2 }' "$run/$name.steps" | sort -rn | head -10 | sed 's/^/     /'
  fi
  # ctest: "  3/61 Test #12: name ......   Passed  123.45 sec"
  grep -E 'Test +#[0-9]+: ' "$run/$name.log" |
    awk '{ for (i = 1; i <= NF; i++) if ($i == "sec") { t = $(i - 1) } ; n = $4; sub(/^#?[0-9]+:$/, "", n)
           for (i = 1; i <= NF; i++) if ($i ~ /^#[0-9]+:$/) n = $(i + 1)
           printf "%.1f %s\n", t, n }' >"$run/$name.tests"
  if [ -s "$run/$name.tests" ]; then
    awk '{ s += $1; n++ } END { printf "   ctest: %d test programs, %.0f s added up\n", n, s }' "$run/$name.tests"
    echo "   ten costliest test programs (s, wall under $jobs at once):"
    sort -rn "$run/$name.tests" | head -10 | sed 's/^/     /'
  fi
  grep -E 'tests passed|tests failed' "$run/$name.log" | tail -1 | sed 's/^/   /'
}

echo "ci_cost: $(date -u +%Y-%m-%dT%H:%MZ), run folder $run" | tee "$report"
if [ -n "$kept_cache" ]; then
  measure warm
else
  measure cold
  if [ "$warm" = 1 ]; then
    # The first clone's build folder is not needed again: only its cache is.
    rm -rf "$run/cold/build-tests"
    if [ "$same_path" = 1 ]; then
      rm -rf "$run/cold"
      measure warm "$run/cold"
    else
      measure warm
    fi
  fi
fi
if [ "$keep" = 1 ]; then echo "kept: $run"; fi
