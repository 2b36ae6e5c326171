#include "addin/runtime/trace_execution.h"

#include "addin/runtime/execution_log.h"
#include "addin/runtime/log_filter.h"
#include "addin/runtime/object_description.h"
#include "platform/automation/vbruntime.h"

namespace qv::modQVL {

namespace {

bool IsInitialize(std::string_view step) { return vb::StrComp(step, kInitialize, vb::CompareMode::Text) == 0; }

// Steps 3 to 7: the filter, the call stack and the line.
void LogCall(ExecutionLog& log, std::string_view module, std::string_view procedure, std::string_view step,
             const Variant& object) {
  if (!FilterLogs(log.LogFilter, log.LogFilterExcludes, module, procedure)) return;

  LogLine line;
  line.when = vb::Now();
  line.timeOfDay = static_cast<float>(SecondsSinceMidnight(line.when));
  line.module = std::string(module);
  line.procedure = std::string(procedure);
  line.step = std::string(step);

  std::int32_t depth;
  if (IsInitialize(step)) {
    auto frame = std::make_shared<clsCallStack>();
    frame->SetModuleName(line.module);
    frame->SetProcName(line.procedure);
    frame->SetStartTime(line.when);
    frame->SetTimer(Variant(line.timeOfDay));
    log.CallStack.push_back(std::move(frame));
    depth = static_cast<std::int32_t>(log.CallStack.size());
  } else {
    depth = static_cast<std::int32_t>(log.CallStack.size());
    if (!log.CallStack.empty()) log.CallStack.pop_back();
  }
  line.indentTabs = log.IndentLog ? depth : 1;
  line.description = DescribeObject(object);

  try {
    log.file.Append(ExecutionLogPath().string(), FormatLogLine(line, &log.dateTimeTexts), win::TextEncoding::Ansi);
  } catch (...) {  // boundary: the tracer
    // A log that cannot be written loses the line; the call stack above has
    // been kept up to date all the same.
  }
}

class BusyFlag {
 public:
  explicit BusyFlag(bool& flag) : flag_(flag) { flag_ = true; }
  ~BusyFlag() { flag_ = false; }
  BusyFlag(const BusyFlag&) = delete;
  BusyFlag& operator=(const BusyFlag&) = delete;

 private:
  bool& flag_;
};

void Cleanup(ExecutionLog& log) noexcept {
  try {
    if (log.mapiCleanup) log.mapiCleanup->CleanupMAPIUtils();
  } catch (...) {  // boundary: the tracer
    // No MAPIUtils before the logon, or a failing one: ignored.
  }
}

// The logged part of a step: the line and the frame, unless a call of the
// tracer is already under way. The names become views here, on the logged
// road alone: a step of a session that does not log only cleans up.
void LogStep(ExecutionLog& log, std::string_view module, std::string_view procedure, std::string_view step,
             const Variant& object) noexcept {
  if (log.busy) return;
  BusyFlag busy(log.busy);
  try {
    LogCall(log, module, procedure, step, object);
  } catch (...) {  // boundary: the tracer
    // The tracer reports nothing and never stops its caller.
  }
}

}  // namespace

void TraceExecution(ExecutionLog& log, std::string_view module, std::string_view procedure, std::string_view step,
                    const Variant& object) noexcept {
  if (log.LoggingOn) LogStep(log, module, procedure, step, object);
  Cleanup(log);
}

TraceScope::TraceScope(ExecutionLog& log, const char* module, const char* procedure, Variant object) noexcept
    : log_(log), module_(module), procedure_(procedure), object_(std::move(object)) {
  // Logging off (nearly every call): nothing to write and no frame to keep.
  if (log_.LoggingOn) LogStep(log_, module_, procedure_, kInitialize, object_);
  Cleanup(log_);
}

TraceScope::~TraceScope() {
  if (log_.LoggingOn) LogStep(log_, module_, procedure_, kTerminate, object_);
  Cleanup(log_);
}

}  // namespace qv::modQVL
