#pragma once
// The one answer of every stand-in for a part of the add-in that is not
// built yet: a plain error 91 that names what is missing, never a quiet
// default that looks like "nothing there". A stand-in lives in the folder
// of the subsystem it waits for (where the layering allows) and goes when
// that part lands; a caller whose road must go on without the part steps
// over the error with TryTraced, which leaves a line in the log.
#include <string_view>
#include <utility>

#include "platform/automation/error.h"
#include "platform/automation/try.h"

namespace qv::modQVL {
struct ExecutionLog;
}

namespace qv::runtime {

// The source of every error raised here.
inline constexpr const char* kNotBuiltSource = "Quorvel";

// Raises 91 (ObjectNotSet) with "<what> is not built yet".
[[noreturn]] void NotBuiltYet(std::string_view what);

// Names a step that was passed over in the session's log, as a trace point
// (an entry and an exit) under `module`: "<step> passed over: <number>
// <description>". Never raises.
void TracePassedOver(modQVL::ExecutionLog& log, std::string_view module, std::string_view step,
                     const AutomationError& error) noexcept;

// Runs a step of a road that goes on without it (Try): when the step raises
// - a part not built yet, or any other run-time error - the error is passed
// over and named in the log. True when the step completed.
template <class F>
bool TryTraced(modQVL::ExecutionLog& log, std::string_view module, std::string_view step, F&& run) {
  AutomationError failure(0, "", "");
  if (Try(std::forward<F>(run), &failure)) return true;
  TracePassedOver(log, module, step, failure);
  return false;
}

}  // namespace qv::runtime
