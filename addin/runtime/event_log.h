#pragma once
// The application event log (VB's App.LogEvent): where the add-in's
// procedures that have no box of their own report an error. Each event is
// kept in the session's list, in order, and handed to the sink when the
// host has set one.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/windows/service.h"

namespace qv::runtime {

enum class EventType : std::int32_t { Error = 1, Warning = 2, Information = 4 };

struct LoggedEvent {
  EventType type = EventType::Error;
  std::string text;
  bool operator==(const LoggedEvent&) const = default;
};

struct EventLog {
  std::vector<LoggedEvent> events;
  std::function<void(const LoggedEvent&)> sink;
};

// The session's log (a test installs its own with win::ScopedCurrent<EventLog>).
EventLog& AppEventLog();
// Records the event and passes it to the sink; a sink that raises a run-time
// error loses nothing from the list and never reaches the caller.
void LogEvent(const std::string& text, EventType type = EventType::Error);

}  // namespace qv::runtime
