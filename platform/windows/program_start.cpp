#include "platform/windows/program_start.h"

#include "platform/automation/error.h"
#include "platform/windows/file_system.h"
#include "platform/windows/processes.h"

namespace qv::win {

namespace {

constexpr const char* kProgramStartSource = "Shell";

// The program's own path: the quoted part, else the text up to the first
// blank after which no file of that name is there (a path with blanks
// written without quotes, as Windows reads it).
std::string ProgramPathOf(const std::string& pathName) {
  if (!pathName.empty() && pathName.front() == '"') {
    const auto close = pathName.find('"', 1);
    return pathName.substr(1, close == std::string::npos ? std::string::npos : close - 1);
  }
  for (std::size_t blank = pathName.find(' '); blank != std::string::npos; blank = pathName.find(' ', blank + 1)) {
    const std::string candidate = pathName.substr(0, blank);
    if (FileSystem::FileExists(candidate)) return candidate;
  }
  return pathName;
}

}  // namespace

std::int32_t StartProgram(const std::string& pathName, std::int32_t windowStyle) {
  if (pathName.empty() || windowStyle < 0 || windowStyle > 6) {
    Raise(err::InvalidCall, kProgramStartSource, "Invalid procedure call or argument");
  }
  const std::string program = ProgramPathOf(pathName);
  if (!FileSystem::FileExists(program)) Raise(err::FileNotFound, kProgramStartSource, "File not found");
  return CurrentProcesses().Start(program);
}

}  // namespace qv::win
