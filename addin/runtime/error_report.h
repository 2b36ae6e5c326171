#pragma once
// The system error log "QVSystem.log" in the program folder: one line per
// report from the diagnostic points of the add-in.
#include <filesystem>
#include <string>

#include "platform/windows/kept_append_file.h"

namespace qv::modQVL {

inline constexpr const char* kSystemErrorLog = "QVSystem.log";

// "<program folder>/QVSystem.log".
std::filesystem::path SystemErrorLogPath();

// Appends one line: the current date and time as the general date text
// ("3/15/2024 9:00:00 AM"; at midnight the date alone), a TAB, the
// description, CR LF; in the ANSI code page. The file is made when missing
// and only ever grows. A file that cannot be written loses the line; raises
// no run-time error.
void WriteErrorReport(const std::string& description);
// The same line through a file held open between lines (the session's, while
// it logs a line for each text it translates): the same bytes in the same
// place, and the same losses.
void WriteErrorReport(win::KeptAppendFile& file, const std::string& description);

}  // namespace qv::modQVL
