#pragma once
// The application event log (VB's App.LogEvent): where the add-in's
// procedures that have no box of their own report an error. The session
// owns one and hands it to those procedures; each event is kept in order.
#include <cstdint>
#include <string>
#include <vector>

namespace qv::runtime {

enum class EventType : std::int32_t { Error = 1, Warning = 2, Information = 4 };

struct LoggedEvent {
  EventType type = EventType::Error;
  std::string text;
  bool operator==(const LoggedEvent&) const = default;
};

class EventLog {
 public:
  // Records the event. Never raises: the log is the last resort of error
  // reporting.
  void LogEvent(const std::string& text, EventType type = EventType::Error);
  // Every event recorded since the session began (or the last Clear), oldest first.
  const std::vector<LoggedEvent>& Events() const { return events_; }
  void Clear() { events_.clear(); }

 private:
  std::vector<LoggedEvent> events_;
};

}  // namespace qv::runtime
