#!/usr/bin/env bash
# The process-wide-state check (tools/check_slots.sh) on a tiny tree of its
# own: it passes on the clean tree and fails on each planted slot, registry,
# global or ambient accessor, naming the place.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
check=$here/../check_slots.sh
. "$here/expect.sh"

# A platform with the allowed slots and an accessor over the event loop, one
# over a static of its own; an add-in and a program that use the first.
make_tree() {
  local t=$1
  mkdir -p "$t"/{platform/windows,addin/things/tests,host}
  write "$t/platform/windows/event_loop.h" <<'CC'
#pragma once
namespace qv::win {
inline EventLoop& CurrentLoop() { return Current<EventLoop>::Get(); }
inline Settings& CurrentSettings() { return Current<Settings>::Get(); }
Keyboard& CurrentKeyboard();
// Observers of every box.
EventSource& BoxEvents();
}  // namespace qv::win
CC
  write "$t/platform/windows/event_loop.cpp" <<'CC'
namespace qv::win {
Desktop& CurrentDesktop() { return CurrentLoop().GetDesktop(); }
Keyboard& CurrentKeyboard() { return CurrentDesktop().GetKeyboard(); }
EventSource& BoxEvents() {
  static EventSource source;
  return source;
}
namespace {
// File-local: no one outside reaches it.
std::vector<int>& List() {
  static std::vector<int> list;
  return list;
}
}  // namespace
}  // namespace qv::win
CC
  write "$t/addin/things/thing.h" <<'CC'
#pragma once
namespace qv::things {
inline constexpr int kLimit = 3;
class Thing {
 public:
  static std::shared_ptr<Thing> Create(const Services& services);
  static void Reset(Thing& thing, int to);
  std::vector<int>& List() { return list_; }
 private:
  static constexpr int kStep = 2;
  std::vector<int> list_;
};
}  // namespace qv::things
CC
  write "$t/addin/things/thing.cpp" <<'CC'
#include "addin/things/thing.h"
namespace qv::things {
namespace {
const char* const kSource = "Thing";
constexpr std::array<int, 2> kSteps{1, 2};
using Rows = std::vector<int>;
Keyboard& ThingKeys() { return win::CurrentKeyboard(); }
}  // namespace
int Thing::Next(int n) {
  static const std::map<std::string, int> table{{"a", 1}};
  static constexpr int kMax = 9;
  int count = 0;
  std::vector<int> rows = List();
  win::CurrentSettings().Save();
  return ThingKeys().Pressed() + table.size() + kMax + count + rows.size();
}
}  // namespace qv::things
CC
  printf 'int Probe() {\n  static int calls = 0;\n  return ++calls;\n}\n' >"$t/addin/things/tests/thing_test.cpp"
  printf 'int main() {\n  qv::win::ScopedCurrent<qv::win::EventLoop> loop{l};\n  return qv::win::CurrentKeyboard().Pressed();\n}\n' >"$t/host/main.cpp"
}

put() {
  local file=$1
  shift
  printf '%s\n' "$@" >>"$file"
}

expect pass "the clean tree" - :
expect fail "a registry inside a function" "addin/things/thing.cpp:19:  static Registry registry;" \
  'put addin/things/thing.cpp "Registry& TheRegistry() {" "  static Registry registry;" "  return registry;" "}"'
expect fail "a map inside a function" "static std::map<std::string, int> cache;" \
  'sed -i "s/^  int count = 0;/  static std::map<std::string, int> cache;/" addin/things/thing.cpp'
expect fail "a counter inside a function, initialised" "host/main.cpp:4:" \
  'sed -i "3a\\  static int started = 0;" host/main.cpp'
expect fail "a thread-local inside a function" "thread_local int depth = 0;" \
  'sed -i "s/^  int count = 0;/  thread_local int depth = 0;/" addin/things/thing.cpp'
expect fail "a pointer that is itself const to something that is not" "static Registry* const registry" \
  'sed -i "s/^  int count = 0;/  static Registry* const registry = new Registry;/" addin/things/thing.cpp'
expect fail "a class's static member" "addin/things/thing.h:12:  static int made_;" \
  'sed -i "s/^  std::vector<int> list_;/  std::vector<int> list_;\n  static int made_;/" addin/things/thing.h'
expect fail "a class's inline static member" "inline static std::vector<int> seen{};" \
  'sed -i "s/^  std::vector<int> list_;/  inline static std::vector<int> seen{};/" addin/things/thing.h'
expect fail "a variable at namespace scope" "addin/things/thing.cpp:6:std::vector<std::string> gNames;" \
  'sed -i "s/^using Rows = std::vector<int>;/std::vector<std::string> gNames;/" addin/things/thing.cpp'
expect fail "a file's static" "static Cache cache{};" \
  'sed -i "s/^using Rows = std::vector<int>;/static Cache cache{};/" addin/things/thing.cpp'
expect fail "a slot of the platform for another service" "Current<Clipboard>" \
  'sed -i "s/win::CurrentSettings().Save();/win::Current<Clipboard>::Get().Clear();/" addin/things/thing.cpp'
expect fail "a slot installed for another service" "ScopedCurrent<qv::win::Clipboard>" \
  'sed -i "s/ScopedCurrent<qv::win::EventLoop>/ScopedCurrent<qv::win::Clipboard>/" host/main.cpp'
expect fail "the platform's accessor over a static of its own" "addin/things/thing.cpp:14:" \
  'sed -i "s/win::CurrentSettings().Save();/win::BoxEvents().Clear();/" addin/things/thing.cpp'
expect fail "an accessor of the add-in over a static of its own" "defines the ambient accessor Shared()" \
  'put addin/things/thing.cpp "Thing& Shared() { return *gThing; }"'
expect fail "an accessor of the add-in that leans on one that is not fine" "defines the ambient accessor Boxes()" \
  'put addin/things/thing.cpp "EventSource& Boxes() { return win::BoxEvents(); }"'
expect pass "a member that shares its name with an accessor that is not fine" - \
  'sed -i "s/^  int count = 0;/  int count = static_cast<int>(thing.BoxEvents().Count() + other->BoxEvents().Count());/" addin/things/thing.cpp'

[ "$failures" -eq 0 ]
