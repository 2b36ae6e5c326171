#!/usr/bin/env bash
# A test program whose forking suites run as a CTest test of their own
# (quorvel_tests' FORKING) must still run each of its tests exactly once:
# the <program>_forking run selects some tests, every other run of the same
# program (the rest, or its shards) selects all the others and none of
# those, and the shards, if any, are numbered 0 to n-1 once each. The
# selections are read from the programs themselves (--gtest_list_tests with
# each run's environment), so what is checked is GoogleTest's reading of the
# filters, not a copy of it.
#
#   forking_runs_test.sh CTEST BUILD_DIR
set -euo pipefail
ctest=${1:?usage: forking_runs_test.sh CTEST BUILD_DIR}
build=${2:?usage: forking_runs_test.sh CTEST BUILD_DIR}

declare -A name_of command_of env_of
while IFS= read -r line; do
  if [[ $line =~ ^\ *([0-9]+):\ Test\ command:\ (.*)$ ]]; then
    command_of[${BASH_REMATCH[1]}]=${BASH_REMATCH[2]% }
  elif [[ $line =~ ^\ *([0-9]+):\ \ ([A-Za-z_][A-Za-z0-9_]*=.*)$ ]]; then
    env_of[${BASH_REMATCH[1]}]+="${BASH_REMATCH[2]}"$'\n'
  elif [[ $line =~ ^\ *Test\ +#([0-9]+):\ (.*)$ ]]; then
    name_of[${BASH_REMATCH[1]}]=${BASH_REMATCH[2]}
  fi
done < <("$ctest" --test-dir "$build" -N -V)

# The value of variable $2 in the environment of test $1, empty if unset.
value() {
  local entry
  while IFS= read -r entry; do
    [ "${entry%%=*}" = "$2" ] && { printf '%s' "${entry#*=}"; return 0; }
  done <<<"${env_of[$1]:-}"
  return 0
}

# The tests program $1 lists with GTEST_FILTER $2 (none when empty), in
# test $3's environment otherwise: one "Suite.Name" a line, sorted.
listed() {
  local entry vars=()
  while IFS= read -r entry; do
    case $entry in '' | GTEST_*) ;; *) vars+=("$entry") ;; esac
  done <<<"${env_of[$3]:-}"
  if [ -n "$2" ]; then vars+=("GTEST_FILTER=$2"); fi
  env -u GTEST_FILTER -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX "${vars[@]}" "$1" --gtest_list_tests |
    awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }' | sort
}

fail=0
checked=0
for id in "${!name_of[@]}"; do
  name=${name_of[$id]}
  [[ $name == *_forking ]] || continue
  checked=$((checked + 1))
  program=${command_of[$id]:-}
  filter=$(value "$id" GTEST_FILTER)
  [ -n "$filter" ] || { echo "$name: no GTEST_FILTER in its environment" >&2; fail=1; continue; }
  [ -z "$(value "$id" GTEST_TOTAL_SHARDS)" ] || { echo "$name: sharded" >&2; fail=1; }
  others=()
  for other in "${!name_of[@]}"; do
    [ "$other" != "$id" ] && [ "${command_of[$other]:-}" = "$program" ] && others+=("$other")
  done
  [ ${#others[@]} -gt 0 ] || { echo "$name: no other run of $program" >&2; fail=1; continue; }
  shards=()
  for other in "${others[@]}"; do
    rest=$(value "$other" GTEST_FILTER)
    [ "$rest" = "-$filter" ] ||
      { echo "${name_of[$other]}: GTEST_FILTER is '$rest', not '-$filter'" >&2; fail=1; }
    total=$(value "$other" GTEST_TOTAL_SHARDS)
    if [ -n "$total" ]; then
      [ "$total" = "${#others[@]}" ] ||
        { echo "${name_of[$other]}: $total shards, but $program has ${#others[@]} other runs" >&2; fail=1; }
      shards+=("$(value "$other" GTEST_SHARD_INDEX)")
    fi
  done
  if [ ${#shards[@]} -gt 0 ]; then
    expected=$(seq 0 $((${#others[@]} - 1)))
    [ "$(printf '%s\n' "${shards[@]}" | sort -n)" = "$expected" ] ||
      { echo "$name: the other runs' shard indexes are ${shards[*]}" >&2; fail=1; }
  fi
  all=$(listed "$program" "" "$id")
  forking=$(listed "$program" "$filter" "$id")
  [ -n "$forking" ] || { echo "$name: '$filter' selects no test" >&2; fail=1; }
  # Each other run as it is set; the shards of one filter are listed once
  # (a listing leaves sharding out).
  declare -A seen=()
  for other in "${others[@]}"; do
    rest_filter=$(value "$other" GTEST_FILTER)
    [ -z "${seen[x$rest_filter]:-}" ] || continue
    seen[x$rest_filter]=1
    rest=$(listed "$program" "$rest_filter" "$other")
    twice=$(comm -12 <(printf '%s\n' "$forking") <(printf '%s\n' "$rest"))
    [ -z "$twice" ] || { echo "${name_of[$other]}: runs tests $name runs too:"$'\n'"$twice" >&2; fail=1; }
    left_out=$(comm -23 <(printf '%s\n' "$all") <(printf '%s\n%s\n' "$forking" "$rest" | sed '/^$/d' | sort -u))
    [ -z "$left_out" ] || { echo "${name_of[$other]} and $name leave out:"$'\n'"$left_out" >&2; fail=1; }
  done
  unset seen
  echo "$name: $(grep -c . <<<"$forking") forking tests, $(grep -c . <<<"$rest") others, ${#others[@]} other run(s)"
done
[ "$checked" -gt 0 ] || { echo "no <program>_forking test in $build" >&2; exit 1; }
exit $fail
