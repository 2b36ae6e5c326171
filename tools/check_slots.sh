#!/usr/bin/env bash
# Fails when the add-in or the program keeps state in a process-wide slot.
# Only the event loop, the settings and the presenter are process-wide
# (platform/windows); everything else the add-in needs is owned by its session
# object and handed to its users through their constructors.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

allowed='(EventLoop|Settings|Presenter)>'
sites=$(git ls-files -- 'addin/*' 'host/*' | grep -E '\.(cpp|h)$' |
  xargs grep -nE '(Current|ScopedCurrent|DefaultInstance)<' | grep -vE "(Current|ScopedCurrent|DefaultInstance)<(win::)?$allowed" || true)
if [ -n "$sites" ]; then
  echo "process-wide slot outside the event loop, the settings and the presenter (pass it through a constructor):" >&2
  echo "$sites" >&2
  exit 1
fi
echo "slots: only the event loop, the settings and the presenter"
