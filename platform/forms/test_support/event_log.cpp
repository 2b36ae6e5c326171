/*
 * Subscribes to a source and appends each event it receives to two parallel lists, bare names and
 * full lines.
 */
#include "platform/forms/test_support/event_log.h"

#include "platform/forms/control.h"

namespace qv::forms::testing {

EventLog::EventLog(const EventSource& source) {
  // The handler captures this, so the log must stay at one address while connected.
  connection_ = const_cast<EventSource&>(source).Connect("", [this](std::string_view name, Args& args) {
    std::string line(name);
    // An object adds its type name, other values their text: KeyDown with 65 and 0 gives "KeyDown
    // 65 0".
    for (auto& a : args) line.append(" ").append(a.IsObject() ? TypeNameOf(a) : a.Text());
    lines_.push_back(line);
    names_.emplace_back(name);
  });
}

EventLog::EventLog(const Control& control) : EventLog(control.Events()) {}

std::string EventLog::Names() const {
  std::string out;
  for (auto& n : names_) out += (out.empty() ? "" : " ") + n;
  return out;
}

int EventLog::Count(const std::string& name) const {
  int n = 0;
  for (auto& x : names_) n += x == name ? 1 : 0;
  return n;
}

void EventLog::Clear() {
  names_.clear();
  lines_.clear();
}

}  // namespace qv::forms::testing
