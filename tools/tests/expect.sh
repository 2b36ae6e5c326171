# What the tests of the tree's checks share: a tree made afresh for each
# case by make_tree (each test defines it), a change planted in it, the check
# run on it, and its verdict and report compared with what the case expects.
# Sourced; the test sets `check` and defines make_tree before calling expect.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
case_no=0

# write <file>: the here-document on its input, byte for byte, into the
# file, by the shell itself (a `cat` for each file of each case's tree was a
# good part of a test's processes).
write() {
  local text
  IFS= read -r -d '' text || true
  printf '%s' "$text" >"$1"
}

# expect <pass|fail> <what> <text the report must hold, or -> <change ...>
expect() {
  local want=$1 what=$2 mention=$3
  shift 3
  local t=$work/$((++case_no))
  make_tree "$t"
  (cd "$t" && eval "$*")
  local out got=pass
  out=$("$check" "$t" 2>&1) || got=fail
  if [ "$got" != "$want" ]; then
    echo "FAIL: $what: expected the check to $want, it did $got" >&2
    echo "$out" | sed 's/^/    /' >&2
    failures=$((failures + 1))
  elif [ "$mention" != - ] && [[ $out != *"$mention"* ]]; then
    echo "FAIL: $what: the report does not name $mention" >&2
    echo "$out" | sed 's/^/    /' >&2
    failures=$((failures + 1))
  else
    echo "ok: $what"
  fi
}
