#pragma once
// The program execution log "Quorvel.log": the switches, filter and call
// stack shared by every traced procedure, and the layout of one log line.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "addin/runtime/call_stack.h"
#include "addin/runtime/mapi_cleanup.h"
#include "platform/automation/variant.h"
#include "platform/windows/kept_append_file.h"

namespace qv::modQVL {

inline constexpr const char* kExecutionLogFile = "Quorvel.log";
inline constexpr const char* kLoggingMarkerFile = "logging.txt";

// Field widths of a log line.
inline constexpr long kDescriptionWidth = 60;
inline constexpr long kModuleWidth = 32;
inline constexpr long kProcedureWidth = 40;

// The date and time a log line starts with, kept from one line to the next:
// they change once a second while a session writes many lines a second.
// Known by the clock's second (to the day) and the locale that wrote it.
class LogDateTimeTexts {
 public:
  // DateTimeText(when), the kept one when `when` falls in its second.
  const std::string& Of(Date when);

 private:
  std::int64_t second_ = -1;
  const void* locale_ = nullptr;
  std::string text_;
};

// Module-level state of the tracer; one per session, owned by the session and
// handed to every part that traces.
struct ExecutionLog {
  bool LoggingOn = false;
  bool IndentLog = false;
  // Filter entries; empty means every traced call is logged.
  std::vector<std::string> LogFilter;
  // True: the entries name calls to leave out; False: the only calls to log.
  bool LogFilterExcludes = false;
  // Frames of the logged calls not yet closed, oldest first.
  std::vector<std::shared_ptr<clsCallStack>> CallStack;
  // Set while one call of the tracer is in progress.
  bool busy = false;
  // The store session's cleanup, made after every call. The add-in's session
  // sets it; while it is not set every cleanup counts as one that failed,
  // as one does before the store session logs on.
  runtime::MapiCleanup* mapiCleanup = nullptr;
  LogDateTimeTexts dateTimeTexts;
  // The log file, held open from one line to the next while the session
  // logs: opening and closing it for each line cost a logged session more
  // than writing the line. Each line still reaches the file as it is
  // written, and a log deleted or moved aside starts again at its path.
  win::KeptAppendFile file;
  // The system error log, held the same way: while logging is on, each
  // translated text writes a line to it.
  win::KeptAppendFile reportFile;
};

// "<program folder>/Quorvel.log".
std::filesystem::path ExecutionLogPath();
// Deletes "Quorvel.log"; a missing file is no error, and a file that cannot
// be deleted is left as it is. Never raises.
void DeleteExecutionLog();

// ----- the line layout -----
// `text` cut to `width` characters or padded on the right with blanks.
std::string FitToWidth(std::string_view text, long width);
// `text` padded on the right with blanks to `width`; a longer text stays whole.
std::string PadToWidth(std::string_view text, long width);
// Short date, a blank, long time.
std::string DateTimeText(Date when);
// Seconds since midnight as a single-precision value, written "#.000":
// three decimals, no digit before the decimal sign below one second.
std::string TimeOfDayText(double secondsSinceMidnight);
// Seconds since midnight of a date and time, to the millisecond.
double SecondsSinceMidnight(Date when);

struct LogLine {
  Date when{};
  double timeOfDay = 0;
  std::string description;
  std::int32_t indentTabs = 1;
  std::string module;
  std::string procedure;
  std::string step;
};
// The whole line, CR LF included; with `dates`, its date and time come from
// there.
std::string FormatLogLine(const LogLine& line, LogDateTimeTexts* dates = nullptr);

}  // namespace qv::modQVL
