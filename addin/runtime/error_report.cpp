#include "addin/runtime/error_report.h"

#include "platform/automation/error.h"
#include "platform/automation/variant.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/environment.h"
#include "platform/windows/file_system.h"

namespace qv::modQVL {

std::filesystem::path SystemErrorLogPath() { return win::ProgramFolder() / kSystemErrorLog; }

namespace {

std::string ReportLine(const std::string& description) {
  std::string line = Variant(vb::Now()).ToString();
  line += '\t';
  line += description;
  line += "\r\n";
  return line;
}

}  // namespace

void WriteErrorReport(const std::string& description) {
  try {
    win::FileSystem::AppendText(SystemErrorLogPath().string(), ReportLine(description), win::TextEncoding::Ansi);
  } catch (const AutomationError&) {
    // A locked or read-only log loses the line; the caller never hears of it.
  }
}

void WriteErrorReport(win::KeptAppendFile& file, const std::string& description) {
  try {
    file.Append(SystemErrorLogPath().string(), ReportLine(description), win::TextEncoding::Ansi);
  } catch (const AutomationError&) {
    // As above: the line is lost, quietly.
  }
}

}  // namespace qv::modQVL
