#include "addin/runtime/not_built.h"

#include <new>
#include <string>

#include "addin/runtime/trace_execution.h"

namespace qv::runtime {

void NotBuiltYet(std::string_view what) {
  Raise(err::ObjectNotSet, kNotBuiltSource, std::string(what) + " is not built yet");
}

void TracePassedOver(modQVL::ExecutionLog& log, std::string_view module, std::string_view step,
                     const AutomationError& error) noexcept {
  try {
    const std::string point =
        std::string(step) + " passed over: " + std::to_string(error.Number()) + " " + error.Description();
    modQVL::TraceExecution(log, module, point, modQVL::kInitialize);
    modQVL::TraceExecution(log, module, point, modQVL::kTerminate);
  } catch (const std::bad_alloc&) {
    // The log is a witness, never a cause of failure.
  }
}

}  // namespace qv::runtime
