#include "addin/runtime/execution_log.h"

#include <algorithm>

#include "platform/automation/error.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/environment.h"
#include "platform/windows/file_system.h"

namespace qv::modQVL {

std::filesystem::path ExecutionLogPath() { return win::ProgramFolder() / kExecutionLogFile; }

void DeleteExecutionLog() {
  try {
    std::string path = ExecutionLogPath().string();
    if (win::FileSystem::FileExists(path)) win::FileSystem::DeleteFile(path, true);
  } catch (const AutomationError&) {
    // A locked or read-only log stays; the next lines are appended to it.
  }
}

std::string FitToWidth(std::string_view text, long width) {
  long length = vb::Len(text);
  if (length >= width) return vb::Left(text, width);
  return std::string(text) + vb::Space(width - length);
}

std::string PadToWidth(std::string_view text, long width) {
  long length = vb::Len(text);
  if (length >= width) return std::string(text);
  return std::string(text) + vb::Space(width - length);
}

std::string DateTimeText(Date when) { return vb::FormatDateTime(when, 2) + " " + vb::FormatDateTime(when, 3); }

std::string TimeOfDayText(double secondsSinceMidnight) {
  // The value is held in single precision, so its decimal form has at most
  // seven significant digits (45296.1 stays 45296.1, not 45296.1015625).
  float single = static_cast<float>(secondsSinceMidnight);
  double shown = 0;
  if (!vb::ParseNumber(vb::NumberToString(single, 7), shown)) shown = single;
  return vb::Format(Variant(shown), "#.000");
}

double SecondsSinceMidnight(Date when) {
  vb::DateParts p = vb::Split(when);
  return p.hour * 3600.0 + p.minute * 60.0 + p.second + p.millisecond / 1000.0;
}

std::string FormatLogLine(const LogLine& line) {
  std::string out;
  out.reserve(200);
  out += DateTimeText(line.when);
  out += '\t';
  out += FitToWidth(line.description, kDescriptionWidth);
  out += '\t';
  out += TimeOfDayText(line.timeOfDay);
  out.append(static_cast<std::size_t>(std::max<std::int32_t>(line.indentTabs, 0)), '\t');
  out += PadToWidth(line.module, kModuleWidth);
  out += '\t';
  out += PadToWidth(line.procedure, kProcedureWidth);
  out += '\t';
  out += line.step;
  out += "\r\n";
  return out;
}

}  // namespace qv::modQVL
