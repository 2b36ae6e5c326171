#!/usr/bin/env bash
# Makes a private folder for the tests' temporary files and prints its path;
# prints nothing when TMPDIR should stay as it is. Usage: test_tmp.sh JOBS
#
# The folder goes into QUORVEL_TEST_TMP when set ("keep": none), else into
# /dev/shm when that is a memory file system with room for JOBS test
# programs at once (QUORVEL_TEST_TMP_MB each, 400 by default: the whole
# suite, two programs at once, peaked at 189 MB), else nowhere: a container's
# small /dev/shm (64 MB by default) keeps the tests on the disk.
set -euo pipefail
jobs=${1:-1}
parent=${QUORVEL_TEST_TMP:-}
[ "$parent" = keep ] && exit 0
if [ -z "$parent" ]; then
  shm=/dev/shm
  [ -d "$shm" ] && [ -w "$shm" ] || exit 0
  [ "$(stat -f -c %T "$shm" 2>/dev/null)" = tmpfs ] || exit 0
  free_kb=$(df -Pk "$shm" | awk 'NR == 2 {print $4}')
  need_kb=$(( jobs * ${QUORVEL_TEST_TMP_MB:-400} * 1024 ))
  [ "$free_kb" -ge "$need_kb" ] || exit 0
  # Memory the folder takes is memory the tests cannot use.
  avail_kb=$(sed -n 's/^MemAvailable: *\([0-9]*\).*/\1/p' /proc/meminfo)
  [ -z "$avail_kb" ] || [ "$avail_kb" -ge $(( need_kb * 3 )) ] || exit 0
  parent=$shm
fi
mktemp -d "$parent/quorvel-tests-XXXXXX"
