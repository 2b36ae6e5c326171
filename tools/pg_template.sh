#!/usr/bin/env bash
# Makes the PostgreSQL data folder that the test programs' clusters start on
# copies of (QUORVEL_PG_TEMPLATE, platform/pgsql/test_support/cluster.h) and
# prints its path; prints nothing when the server's programs are missing or
# initdb fails, and each program then runs initdb for itself as before.
# Usage: pg_template.sh [PARENT]   (the folder goes into PARENT, default /tmp;
# the caller removes it)
#
# The programs are found where the clusters look for them: QUORVEL_PG_BINDIR,
# else Debian's newest /usr/lib/postgresql/<version>/bin, else the PATH. Under
# root the folder is nobody's, as the clusters' are (PostgreSQL refuses to
# run as root), so its parent must let nobody in. The initdb options are the
# clusters' own.
set -euo pipefail
parent=${1:-/tmp}
has_programs() { [ -e "$1/initdb" ] && [ -e "$1/pg_ctl" ] && [ -e "$1/postgres" ]; }
bin=${QUORVEL_PG_BINDIR:-}
if [ -z "$bin" ]; then
  best=0
  for dir in /usr/lib/postgresql/*/bin; do
    version=${dir#/usr/lib/postgresql/}
    version=${version%%[!0-9]*}
    if [ -n "$version" ] && [ "$version" -gt "$best" ] && [ -e "$dir/initdb" ] && [ -e "$dir/postgres" ]; then
      best=$version bin=$dir
    fi
  done
fi
if [ -z "$bin" ]; then
  IFS=: read -r -a path_dirs <<<"${PATH:-}"
  for dir in "${path_dirs[@]}"; do
    if has_programs "$dir"; then bin=$dir; break; fi
  done
fi
[ -n "$bin" ] || exit 0
data=$(mktemp -d "$parent/quorvel-pg-data-XXXXXX")
as_server=()
if [ "$(id -u)" = 0 ]; then
  chown nobody: "$data" 2>/dev/null || { rm -rf "$data"; exit 0; }
  as_server=(runuser -u nobody --)
fi
# The folder's lock is held while initdb writes it: a cluster copies it under
# a shared lock, so never half made.
if ! out=$(flock "$data" "${as_server[@]}" "$bin/initdb" -D "$data" -A trust -U postgres -E UTF8 --locale=C \
             --no-sync -N 2>&1); then
  echo "pg_template.sh: initdb failed, each test program makes its own cluster: $out" >&2
  rm -rf "$data"
  exit 0
fi
echo "$data"
