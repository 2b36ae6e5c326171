#include "addin/runtime/process_list.h"

#include "platform/automation/error.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/environment.h"
#include "platform/windows/processes.h"

namespace qv {

namespace {

constexpr std::size_t kProcessIdField = 20;
// MAX_PATH: the executable name field of a snapshot entry and the module
// file name buffer both hold 259 characters and a NUL.
constexpr std::size_t kProcessPathChars = 259;
// EnumProcessModules is given room for 50 module handles (200 bytes); only
// the first is read.

std::string ProcessFileName(const std::string& path) {
  const std::size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

clsProcesses::clsProcesses(const runtime::StartedProcesses& started)
    : started_(started), platform_(win::CurrentEnvironment().PlatformId()) {}

std::string clsProcesses::VersionString() const {
  if (platform_ == 1) return "Windows 95/98";
  if (platform_ == 2) return "Windows NT/2000";
  return "";
}

void clsProcesses::Append(std::int32_t id, const std::string& path) {
  std::string entry = std::to_string(id);
  entry.resize(kProcessIdField, ' ');
  entry += vb::UCase(ProcessFileName(path.substr(0, kProcessPathChars)));
  list_.push_back(std::move(entry));
}

// Toolhelp: every process, whether it can be opened or not.
void clsProcesses::SnapshotWalk() {
  for (const auto& p : win::CurrentProcesses().Snapshot()) Append(p.id, p.path);
}

// EnumProcesses with a buffer that doubles until the ids fit, then each
// process opened for query and read; one that cannot be opened adds nothing.
void clsProcesses::StatusWalk() {
  const auto table = win::CurrentProcesses().Snapshot();
  const std::size_t needed = table.size() * 4;
  std::size_t bufferBytes = 8;
  std::size_t returned = 0;
  do {
    bufferBytes *= 2;
    returned = std::min(needed, bufferBytes);
  } while (returned >= bufferBytes);
  const std::size_t count = returned / 4;
  for (std::size_t i = 0; i < count; ++i) {
    const auto& p = table[i];
    if (!p.accessible) continue;  // OpenProcess(0x410) fails
    Append(p.id, p.path);
  }
}

void clsProcesses::BuildList() {
  list_.clear();
  try {
    if (platform_ == 1) SnapshotWalk();
    else StatusWalk();
  } catch (const AutomationError& e) {
    lastError_ = {e.Number(), e.Source(), e.Description(), "", 0};
    throw;
  }
}

std::vector<std::int32_t> clsProcesses::GetProcessIDs(const std::string& applicationName) {
  lastError_ = {};
  BuildList();
  std::vector<std::int32_t> ids;
  const std::string wanted = vb::UCase(applicationName);
  for (const auto& entry : list_) {
    if (entry.substr(kProcessIdField) == wanted) ids.push_back(static_cast<std::int32_t>(std::stol(vb::Trim(entry.substr(0, kProcessIdField)))));
  }
  return ids;
}

std::int32_t clsProcesses::GetProcessID(const std::string& applicationName) {
  const auto ids = GetProcessIDs(applicationName);
  return ids.empty() ? -1 : ids.front();
}

bool clsProcesses::KillProcess(std::int32_t processId) {
  lastError_ = {};
  auto& processes = win::CurrentProcesses();
  const auto process = processes.Find(processId);
  // OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION) fails.
  if (!process || !process->accessible) return false;
  if (!started_.Started(process->id, process->name)) return false;
  return processes.EndProcess(processId);
}

}  // namespace qv
