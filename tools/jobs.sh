#!/usr/bin/env bash
# Prints how many compilers or test programs may run at once here: JOBS when
# set, else the cores this process may really use, and no more than the
# memory holds. nproc counts the cores of the machine a container runs on,
# not the share its CPU quota grants, and one merged batch of the add-in's
# tests takes about 1.6 GB to compile under the sanitizers: counting cores
# alone, a container on a large machine starts more compilers than its
# memory holds, and the kernel kills them without a word. A job is given
# 3 GB: the compile's 1.6 GB and the linker of a test program beside it.
set -euo pipefail
if [ -n "${JOBS:-}" ]; then
  echo "$JOBS"
  exit 0
fi
jobs=$(nproc 2>/dev/null || echo 2)
quota_cores() {
  local quota period
  if [ -r /sys/fs/cgroup/cpu.max ]; then
    read -r quota period </sys/fs/cgroup/cpu.max
  elif [ -r /sys/fs/cgroup/cpu/cpu.cfs_quota_us ]; then
    quota=$(cat /sys/fs/cgroup/cpu/cpu.cfs_quota_us)
    period=$(cat /sys/fs/cgroup/cpu/cpu.cfs_period_us)
  else
    return 0
  fi
  [ "$quota" = max ] || [ "$quota" -le 0 ] 2>/dev/null && return 0
  echo $(((quota + period - 1) / period))
}
memory_bytes() {
  local limit=
  if [ -r /sys/fs/cgroup/memory.max ]; then
    limit=$(cat /sys/fs/cgroup/memory.max)
  elif [ -r /sys/fs/cgroup/memory/memory.limit_in_bytes ]; then
    limit=$(cat /sys/fs/cgroup/memory/memory.limit_in_bytes)
  fi
  local avail
  avail=$(sed -n 's/^MemAvailable: *\([0-9]*\) kB$/\1/p' /proc/meminfo 2>/dev/null || true)
  [ -z "$avail" ] || avail=$((avail * 1024))
  if [ -n "$limit" ] && [ "$limit" != max ] && [ -n "$avail" ]; then
    [ "$limit" -lt "$avail" ] && avail=$limit
  elif [ -z "$avail" ]; then
    avail=$limit
  fi
  echo "${avail:-}"
}
cores=$(quota_cores)
if [ -n "$cores" ] && [ "$cores" -lt "$jobs" ]; then jobs=$cores; fi
mem=$(memory_bytes)
if [ -n "$mem" ] && [ "$mem" != max ]; then
  per_job=$((3 * 1024 * 1024 * 1024))
  by_memory=$((mem / per_job))
  if [ "$by_memory" -lt "$jobs" ]; then jobs=$by_memory; fi
fi
[ "$jobs" -ge 1 ] || jobs=1
echo "$jobs"
