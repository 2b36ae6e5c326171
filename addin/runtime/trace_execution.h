#pragma once
// The execution tracer. Every traced procedure reports its entry
// ("Initialize") and each of its exits ("Terminate") here; while logging is on
// one line per call goes to "Quorvel.log" in the program folder. Every call,
// logged or not, ends with Cleanup on the program-wide MAPIUtils.
#include <string>
#include <string_view>

#include "platform/automation/variant.h"

namespace qv::modQVL {

inline constexpr const char* kInitialize = "Initialize";
inline constexpr const char* kTerminate = "Terminate";

struct ExecutionLog;

// Nothing, as the object of a step that names none: one shared value rather
// than a Variant made and destroyed at every traced call.
inline const Variant& NoTracedObject() noexcept {
  static const Variant nothing = Variant::Nothing();
  return nothing;
}

// Traces one step of a call in the session's log `log`. Never raises, also
// while an exception is on its way through the caller (the tracer is called
// from destructors during unwinding). A call made while another call of the
// tracer is in progress writes nothing and touches no frame. Any step other
// than "Initialize" (in any case) closes a frame.
void TraceExecution(ExecutionLog& log, std::string_view module, std::string_view procedure, std::string_view step,
                    const Variant& object = NoTracedObject()) noexcept;

// Traces "Initialize" now and "Terminate" when it goes out of scope, so every
// way out of a procedure, an exception included, closes its entry. The log
// and the names are kept by reference, so they must outlive the scope
// (literals do).
class TraceScope {
 public:
  TraceScope(ExecutionLog& log, const char* module, const char* procedure,
             Variant object = Variant::Nothing()) noexcept;
  ~TraceScope();
  TraceScope(const TraceScope&) = delete;
  TraceScope& operator=(const TraceScope&) = delete;

 private:
  ExecutionLog& log_;
  const char* module_;
  const char* procedure_;
  Variant object_;
};

}  // namespace qv::modQVL
