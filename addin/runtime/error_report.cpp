#include "addin/runtime/error_report.h"

#include "platform/automation/error.h"
#include "platform/automation/variant.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/environment.h"
#include "platform/windows/file_system.h"

namespace qv::modQVL {

std::filesystem::path SystemErrorLogPath() { return win::ProgramFolder() / kSystemErrorLog; }

void WriteErrorReport(const std::string& description) {
  try {
    std::string line = Variant(vb::Now()).ToString();
    line += '\t';
    line += description;
    line += "\r\n";
    win::FileSystem::AppendText(SystemErrorLogPath().string(), line, win::TextEncoding::Ansi);
  } catch (const AutomationError&) {
    // A locked or read-only log loses the line; the caller never hears of it.
  }
}

}  // namespace qv::modQVL
