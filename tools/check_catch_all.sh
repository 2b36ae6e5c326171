#!/usr/bin/env bash
# Lists every catch-all handler ("catch (...)") in the sources and fails when
# one stands outside the places allowed to stop every exception: the tracer,
# event dispatch, the script engine's boundary and the program's top level.
# Everywhere else a step that may fail catches AutomationError (see
# platform/automation/try.h) and lets our own faults through.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# Each allowed handler carries a "// boundary: ..." comment on its line.
allowed=(
  addin/runtime/trace_execution.cpp  # the tracer
  platform/automation/events.cpp     # event dispatch: one handler's fault stays its own
  platform/script/exec.cpp           # the script engine: a fault becomes the script's Err
  platform/script/interpreter.cpp
  host/main.cpp                      # the program's top level
  host/session_host.cpp
  host/session_driver.cpp
)

sites=$(git ls-files -- '*.cpp' '*.h' '*.cc' '*.hpp' | xargs grep -nE 'catch[[:space:]]*\([[:space:]]*\.\.\.[[:space:]]*\)' || true)
status=0
while IFS= read -r site; do
  [ -n "$site" ] || continue
  file=${site%%:*}
  ok=no
  for a in "${allowed[@]}"; do [ "$file" = "$a" ] && ok=yes; done
  if [ "$ok" = yes ] && [[ "$site" == *"// boundary:"* ]]; then
    echo "boundary: $site"
  else
    echo "catch-all outside a boundary (catch AutomationError instead, or mark a real boundary): $site" >&2
    status=1
  fi
done <<<"$sites"
exit $status
