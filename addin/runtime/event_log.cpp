#include "addin/runtime/event_log.h"

namespace qv::runtime {

void EventLog::LogEvent(const std::string& text, EventType type) { events_.push_back({type, text}); }

}  // namespace qv::runtime
