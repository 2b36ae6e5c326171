#!/usr/bin/env bash
# The contact round as a person feels it: the program itself (`quorvel
# --script`) opens a contact linked to 20 others from the folder view,
# changes three fields, saves it (with its history item) and closes its
# window, ROUNDS times, on a generated profile whose public folders hold the
# shipped default folder set with ITEMS items (100,000 by default), "Log
# Field Changes" on - the profile bench/contact_round_bench.cpp makes and
# keeps. The time of a round is the difference between a session that runs
# the rounds and one that only opens the folder, divided by ROUNDS: start-up
# and shut-down count for neither.
#
# Usage: tools/program_round.sh
#   ITEMS (default 100000: 1000, 10000 or 100000), ROUNDS (default 50),
#   BUILD_DIR (default: build; its bench/contact_round_bench and
#   host/quorvel are built first unless BENCH_NO_BUILD=1),
#   QUORVEL_BENCH_PROFILES (default: BUILD_DIR/bench-profiles; the profile is
#   made there once and kept for later runs).
# Prints one line: items, rounds, seconds of each session, ms a round.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
items=${ITEMS:-100000}
rounds=${ROUNDS:-50}
profiles=${QUORVEL_BENCH_PROFILES:-$build/bench-profiles}
case $items in 1000|10000|100000) ;; *) echo "program_round: ITEMS is 1000, 10000 or 100000" >&2; exit 2 ;; esac
case $rounds in ''|*[!0-9]*|0) echo "program_round: ROUNDS is a whole number above 0" >&2; exit 2 ;; esac

if [ -z "${BENCH_NO_BUILD:-}" ]; then
  TARGETS="contact_round_bench quorvel" BUILD_DIR=$build "$root/tools/build.sh" \
    -DCMAKE_BUILD_TYPE=Release -DQUORVEL_BENCH=ON -DQUORVEL_TESTS=ON >&2
fi
bench=$build/bench/contact_round_bench
program=$build/host/quorvel
for f in "$bench" "$program"; do
  [ -x "$f" ] || { echo "program_round: $f is missing (build it, or unset BENCH_NO_BUILD)" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-program-round-XXXXXX")
trap 'rm -rf "$work"' EXIT

# The profile, made by the benchmark (a short run of its round at that size).
mkdir -p "$profiles"
QUORVEL_SOURCE_DIR=$root QUORVEL_BENCH_PROFILES=$profiles \
  "$bench" --benchmark_filter="BM_ContactRound/$items/" --benchmark_min_time=0.01 >"$work/bench.out" 2>&1 || {
  echo "program_round: the benchmark could not make the profile:" >&2
  tail -n 5 "$work/bench.out" >&2
  exit 1
}
profile=$profiles/contact-round-$items/profile
[ -d "$profile" ] || { echo "program_round: the benchmark made no profile in $profile" >&2; exit 2; }

contacts='folder "\\Public Folders\All Public Folders\Quorvel\Contacts"'

# The contact's number in the folder view.
printf '%s\nitems\nquit\n' "$contacts" >"$work/list.txt"
"$program" --profile "$profile" --script "$work/list.txt" >"$work/list.out" 2>&1 || {
  echo "program_round: listing the contacts failed:" >&2
  tail -n 5 "$work/list.out" >&2
  exit 1
}
number=$(sed -n 's/^\([0-9][0-9]*\)\. .* Round Contact$/\1/p' "$work/list.out" | head -n 1)
[ -n "$number" ] || { echo "program_round: no \"Round Contact\" in the profile's Contacts" >&2; exit 1; }

{
  echo "$contacts"
  echo quit
} >"$work/start.txt"
{
  echo "$contacts"
  for i in $(seq 1 "$rounds"); do
    echo "open $number"
    echo "set CompanyName \"Company $i\""
    echo "set JobTitle \"Title $i\""
    echo "set BusinessTelephoneNumber \"+44 20 7946 $i\""
    echo save
    echo "close save"
  done
  echo quit
} >"$work/rounds.txt"

# Seconds a session takes, by the wall clock; a session that fails stops here.
session() {
  local start end
  start=$(date +%s%N)
  if ! "$program" --profile "$profile" --script "$1" >"$1.out" 2>&1; then
    echo "program_round: the session of $(basename "$1") failed:" >&2
    grep -m 5 '^error:' "$1.out" >&2 || tail -n 5 "$1.out" >&2
    exit 1
  fi
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}
# The shorter of two runs of each: a neighbour's load counts for neither.
best() { local a b; a=$(session "$1"); b=$(session "$1"); echo $((a < b ? a : b)); }
start_us=$(best "$work/start.txt")
rounds_us=$(best "$work/rounds.txt")
awk -v items="$items" -v rounds="$rounds" -v s="$start_us" -v r="$rounds_us" 'BEGIN {
  printf "items %d, rounds %d: start-up session %.3f s, session with the rounds %.3f s, %.2f ms a round\n",
         items, rounds, s / 1e6, r / 1e6, (r - s) / rounds / 1e3
}'
