#!/usr/bin/env bash
# Fails when the add-in or the program keeps state in a process-wide slot.
# Only the event loop, the settings and the presenter are process-wide
# (platform/windows); everything else the add-in needs is owned by its session
# object and handed to its users through their constructors.
#
# Three ways in are watched, in addin/ and host/:
#  - the platform's slots: Current<T>, ScopedCurrent<T>, DefaultInstance<T>
#    for another T;
#  - state of its own that outlives a session: a static or thread_local
#    variable that is not const (a registry inside a function, a class's
#    static member, a file's static), or a variable at namespace scope that
#    is not const. Constant tables (static const, constexpr) are no state.
#    Tests are left out: a test program may keep one of a kind (Qt's
#    QApplication);
#  - ambient accessors: a function of no arguments that returns a reference
#    to something it does not take from the event loop, the settings or the
#    presenter (win::CurrentKeyboard() reaches the current loop's desktop
#    and is fine; an accessor over a static of its own is not). Accessors are
#    found where they are defined (platform/, addin/, host/): a free function
#    at namespace scope, `T& Name() { ... }`; one is fine when its body calls
#    Current<EventLoop|Settings|Presenter>::Get() or an accessor that is fine.
#    The add-in may call those of the platform that its headers declare and
#    that are fine, and defines none that is not.
#
# Usage: tools/check_slots.sh [root]   (default: the repository holding it)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

sources() { find "$@" -type f \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null | sort; }
addin_files=$(sources addin host)
status=0

allowed='(EventLoop|Settings|Presenter)>'
sites=$(echo "$addin_files" | xargs -r grep -nE '(Current|ScopedCurrent|DefaultInstance)<' |
  grep -vE "(Current|ScopedCurrent|DefaultInstance)<((qv::)?win::)?$allowed" || true)
if [ -n "$sites" ]; then
  echo "process-wide slot outside the event loop, the settings and the presenter (pass it through a constructor):" >&2
  echo "$sites" >&2
  status=1
fi

# A declaration of a variable: storage words, a type, a name, then ; = { or [.
type='[A-Za-z_][A-Za-z0-9_:<>,*& ]*[A-Za-z0-9_>*&]'
name='[*&]*[A-Za-z_][A-Za-z0-9_]*'
after='[[:space:]]*(;|=[^=]|\{|\[)'
not_tests=$(echo "$addin_files" | grep -vE '/(tests|test_support)/' || true)
statics=$(echo "$not_tests" | xargs -r grep -nE "^[[:space:]]*((static|thread_local|inline|extern)[[:space:]]+)*(static|thread_local)[[:space:]]+$type[[:space:]]+$name$after" |
  grep -vE '^[^:]+:[0-9]+:[[:space:]]*((static|thread_local|inline|extern)[[:space:]]+)*(const|constexpr)[[:space:]]' || true)
# At namespace scope (namespaces are not indented): a line that starts with a
# type, not with a keyword.
globals=$(echo "$not_tests" | xargs -r grep -nE "^((inline|extern)[[:space:]]+)*$type[[:space:]]+$name$after" |
  grep -vE '^[^:]+:[0-9]+:((inline|extern)[[:space:]]+)*(const|constexpr|static|thread_local|using|namespace|return|class|struct|union|enum|typedef|template|friend|case|goto|delete|throw|co_return)\b' || true)
if [ -n "$statics$globals" ]; then
  echo "state that outlives the session (a registry in a function, a static member, a global): let the session own it and pass it through a constructor:" >&2
  printf '%s\n' "$statics" "$globals" | sed '/^$/d' >&2
  status=1
fi

platform_files=$(sources platform | grep -vE '/(tests|test_support)/' || true)
ambient=$(printf '%s\n' "$platform_files" "$not_tests" | sed '/^$/d' | awk -v addinlist="$addin_files" '
  BEGIN {
    n = split(addinlist, A, /\n/)
    for (i = 1; i <= n; i++) inAddin[A[i]] = 1
    def = "^(inline[ \t]+)?[A-Za-z_][A-Za-z0-9_:<>]*[ \t]*&[ \t]*[A-Za-z_][A-Za-z0-9_]*\\(\\)[ \t]*\\{"
    decl = "^(inline[ \t]+)?[A-Za-z_][A-Za-z0-9_:<>]*[ \t]*&[ \t]*[A-Za-z_][A-Za-z0-9_]*\\(\\)[ \t]*[;{]"
    root = "Current<(win::)?(EventLoop|Settings|Presenter)>::Get\\(\\)"
  }
  { files[++nf] = $0 }
  END {
    # The accessors and their bodies.
    for (k = 1; k <= nf; k++) {
      f = files[k]; ln = 0; open = 0
      while ((getline line < f) > 0) {
        ln++
        if (open) { body[cur] = body[cur] " " line; if (line ~ /^}/) open = 0; continue }
        if (f ~ /\.h$/ && !(f in inAddin) && line ~ decl && line !~ /^(inline[ \t]+)?const[ \t]/) {
          nm = line; sub(/\(\).*/, "", nm); sub(/.*[^A-Za-z0-9_]/, "", nm); public[nm] = 1
        }
        if (line !~ def || line ~ /^(inline[ \t]+)?const[ \t]/) continue
        nm = line; sub(/\(\).*/, "", nm); sub(/.*[^A-Za-z0-9_]/, "", nm)
        cur = ++nd; defName[cur] = nm; defAt[cur] = f ":" ln; defInAddin[cur] = (f in inAddin)
        accessor[nm] = 1
        rest = line; sub(/^[^{]*\{/, "", rest); body[cur] = rest
        opens = gsub(/\{/, "{", line); closes = gsub(/\}/, "}", line)
        open = (opens > closes)
      }
      close(f)
    }
    # Fine: from a root, or through an accessor that is fine (every
    # definition of a name must be).
    for (d = 1; d <= nd; d++) if (body[d] ~ root) good[d] = 1
    do {
      changed = 0
      for (nm in accessor) {
        ok = 1
        for (d = 1; d <= nd; d++) if (defName[d] == nm && !good[d]) ok = 0
        fine[nm] = ok
      }
      for (d = 1; d <= nd; d++) {
        if (good[d]) continue
        for (nm in fine) {
          if (!fine[nm] || nm == defName[d]) continue
          if (match(body[d], "(^|[^A-Za-z0-9_.>])" nm "\\(\\)")) { good[d] = 1; changed = 1; break }
        }
      }
    } while (changed)
    for (nm in accessor) {
      ok = 1
      for (d = 1; d <= nd; d++) if (defName[d] == nm && !good[d]) ok = 0
      fine[nm] = ok
    }
    # The add-in defining an accessor of its own that is not fine.
    for (d = 1; d <= nd; d++)
      if (defInAddin[d] && !good[d]) print defAt[d] ": defines the ambient accessor " defName[d] "()"
    # The add-in calling an accessor of the platform (one its headers
    # declare) that is not fine.
    for (k = 1; k <= nf; k++) {
      f = files[k]
      if (!(f in inAddin)) continue
      ln = 0
      while ((getline line < f) > 0) {
        ln++
        for (nm in accessor) {
          if (fine[nm] || !(nm in public)) continue
          if (match(line, "(^|[^A-Za-z0-9_.>])" nm "[ \t]*\\([ \t]*\\)")) print f ":" ln ": " line
        }
      }
      close(f)
    }
  }')
if [ -n "$ambient" ]; then
  echo "ambient accessor that reaches neither the event loop, the settings nor the presenter (pass what it gives through a constructor):" >&2
  echo "$ambient" >&2
  status=1
fi

[ "$status" -eq 0 ] || exit 1
echo "slots: only the event loop, the settings and the presenter"
