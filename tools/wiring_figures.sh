#!/usr/bin/env bash
# Prints the figures of the add-in's wiring that the session's design is
# judged by: the members of the composition root and the longest wiring
# module, the adapter classes and overrides in addin/session, how many
# interfaces declare each shared role, the by-name calls to the add-in's own
# members, and the size of addin/session and its description. Run it on any
# checkout (tools/wiring_figures.sh [ROOT]) to compare two.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

session_sources() { git ls-files -- 'addin/session/*.h' 'addin/session/*.cpp' | grep -v '/tests/'; }

if [ -f addin/session/wiring/session_wiring.h ]; then
  root_members=$(sed -n '/^struct SessionWiring {/,/^};/p' addin/session/wiring/session_wiring.h |
    grep -cE '^  [A-Z][A-Za-z]*(Wiring|Modules) [a-zA-Z]+')
  longest=$(wc -l addin/session/wiring/*_wiring.h | grep -v total | sort -n | tail -1 | awk '{print $1" "$2}')
else
  root_members=$(sed -n '/^struct AddinSession::Wiring {/,/^};/p' addin/session/addin_session.cpp |
    grep -cE '^  [A-Za-z_:<>]+ +[a-zA-Z_]+(\{| =|;)')
  longest="$(sed -n '/^struct AddinSession::Wiring {/,/^};/p' addin/session/addin_session.cpp | wc -l) addin/session/addin_session.cpp (Wiring)"
fi
echo "composition root members: $root_members"
echo "longest module: $longest lines"
echo "adapter classes in addin/session: $(session_sources | xargs grep -hE '^\s*(class|struct) \w+( final)? : (public|virtual)' | wc -l)"
echo "overrides in addin/session: $(session_sources | xargs grep -ho '\boverride\b' | wc -l)"
for role in AddLink FolderClassByAlias SafeEntryID FindMessageByKeyField Translate GetItemFromID; do
  n=$(git ls-files -- 'addin/*.h' | grep -v '/tests/' | xargs grep -lE "virtual[^;]*\b$role\(" | wc -l)
  echo "interfaces declaring $role: $n"
done
if [ -x tools/addin_only_calls.sh ]; then
  echo "by-name calls to add-in-only members: $(tools/addin_only_calls.sh | tail -1)"
fi
echo "lines of addin/session (without tests): $(session_sources | xargs cat | wc -l)"
echo "lines of docs/addin/session.md: $(wc -l < docs/addin/session.md)"
