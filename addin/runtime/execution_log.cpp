#include "addin/runtime/execution_log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/automation/error.h"
#include "platform/automation/locale.h"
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

namespace {

// `text` cut (or, without `cut`, left whole) at `width` characters, padded
// with blanks to it, appended to `out`: each line of the log has three such
// fields, and a string made and freed for each was a tenth of writing a line
// in the sanitized tests.
void AppendToWidth(std::string& out, std::string_view text, long width, bool cut) {
  const long length = vb::Len(text);
  if (length >= width) {
    if (cut) out += vb::Left(text, width);
    else out += text;
    return;
  }
  out += text;
  out.append(static_cast<std::size_t>(width - length), ' ');
}

}  // namespace

std::string FitToWidth(std::string_view text, long width) {
  std::string out;
  AppendToWidth(out, text, width, true);
  return out;
}

std::string PadToWidth(std::string_view text, long width) {
  std::string out;
  AppendToWidth(out, text, width, false);
  return out;
}

std::string DateTimeText(Date when) { return vb::FormatDateTime(when, 2) + " " + vb::FormatDateTime(when, 3); }

const std::string& LogDateTimeTexts::Of(Date when) {
  const vb::DateParts p = vb::Split(when);
  // Days since the calendar's start times seconds a day, plus the second:
  // one number for the second the text shows.
  const std::int64_t second =
      ((static_cast<std::int64_t>(p.year) * 12 + p.month) * 31 + p.day) * 86400 + p.hour * 3600 + p.minute * 60 + p.second;
  const void* locale = &vb::CurrentLocale();
  if (second != second_ || locale != locale_ || text_.empty()) {
    text_ = DateTimeText(when);
    second_ = second;
    locale_ = locale;
  }
  return text_;
}

namespace {

// "#.000" of a decimal text "123.4567" (digits, a point, digits): rounded
// half away from zero at the third decimal, no digit before the point below
// one, as Format writes it.
std::string ThreeDecimals(std::string_view text) {
  const std::size_t point = text.find('.');
  std::string whole(text.substr(0, point));
  std::string decimals = point == std::string_view::npos ? std::string() : std::string(text.substr(point + 1));
  const bool up = decimals.size() > 3 && decimals[3] >= '5';
  decimals.resize(3, '0');
  if (up) {
    int i = 2;
    while (i >= 0 && decimals[static_cast<std::size_t>(i)] == '9') decimals[static_cast<std::size_t>(i--)] = '0';
    if (i >= 0) {
      ++decimals[static_cast<std::size_t>(i)];
    } else {
      int w = static_cast<int>(whole.size()) - 1;
      while (w >= 0 && whole[static_cast<std::size_t>(w)] == '9') whole[static_cast<std::size_t>(w--)] = '0';
      if (w >= 0) {
        ++whole[static_cast<std::size_t>(w)];
      } else {
        whole.insert(whole.begin(), '1');
      }
    }
  }
  const std::size_t firstDigit = whole.find_first_not_of('0');
  whole.erase(0, firstDigit == std::string::npos ? whole.size() : firstDigit);
  return whole + "." + decimals;
}

}  // namespace

std::string TimeOfDayText(double secondsSinceMidnight) {
  // The value is held in single precision, so its decimal form has at most
  // seven significant digits (45296.1 stays 45296.1, not 45296.1015625).
  float single = static_cast<float>(secondsSinceMidnight);
  const double a = single;
  // Every line of the log shows it: written here from the seven digits
  // directly rather than read back and given to Format's pattern machinery,
  // which comes to the same text for any time of day.
  if (a >= 1e-5 && a < 1e15) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", std::max(0, 6 - static_cast<int>(std::floor(std::log10(a)))), a);
    return ThreeDecimals(buf);
  }
  double shown = 0;
  if (!vb::ParseNumber(vb::NumberToString(single, 7), shown)) shown = single;
  return vb::Format(Variant(shown), "#.000");
}

double SecondsSinceMidnight(Date when) {
  vb::DateParts p = vb::Split(when);
  return p.hour * 3600.0 + p.minute * 60.0 + p.second + p.millisecond / 1000.0;
}

std::string FormatLogLine(const LogLine& line, LogDateTimeTexts* dates) {
  std::string out;
  out.reserve(200);
  out += dates ? dates->Of(line.when) : DateTimeText(line.when);
  out += '\t';
  AppendToWidth(out, line.description, kDescriptionWidth, true);
  out += '\t';
  out += TimeOfDayText(line.timeOfDay);
  out.append(static_cast<std::size_t>(std::max<std::int32_t>(line.indentTabs, 0)), '\t');
  AppendToWidth(out, line.module, kModuleWidth, false);
  out += '\t';
  AppendToWidth(out, line.procedure, kProcedureWidth, false);
  out += '\t';
  out += line.step;
  out += "\r\n";
  return out;
}

}  // namespace qv::modQVL
