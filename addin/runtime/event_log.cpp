#include "addin/runtime/event_log.h"

#include "platform/automation/error.h"

namespace qv::runtime {

EventLog& AppEventLog() { return win::Current<EventLog>::Get(); }

void LogEvent(const std::string& text, EventType type) {
  try {
    auto& log = AppEventLog();
    log.events.push_back({type, text});
    if (log.sink) log.sink(log.events.back());
  } catch (const AutomationError&) {
    // The log is the last resort of error reporting: it reports nothing itself.
  }
}

}  // namespace qv::runtime
