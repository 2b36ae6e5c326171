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

}  // namespace

void TraceExecution(ExecutionLog& log, std::string_view module, std::string_view procedure, std::string_view step,
                    const Variant& object) noexcept {
  // Logging off (nearly every call): nothing to write and no frame to keep.
  if (!log.LoggingOn) {
    Cleanup(log);
    return;
  }
  if (!log.busy) {
    BusyFlag busy(log.busy);
    if (log.LoggingOn) {
      try {
        LogCall(log, module, procedure, step, object);
      } catch (...) {  // boundary: the tracer
        // The tracer reports nothing and never stops its caller.
      }
    }
  }
  Cleanup(log);
}

TraceScope::TraceScope(ExecutionLog& log, const char* module, const char* procedure, Variant object) noexcept
    : log_(log), module_(module), procedure_(procedure), object_(std::move(object)) {
  TraceExecution(log_, module_, procedure_, kInitialize, object_);
}

TraceScope::~TraceScope() { TraceExecution(log_, module_, procedure_, kTerminate, object_); }

}  // namespace qv::modQVL
