#include "platform/windows/processes.h"

#include <algorithm>

#include "platform/automation/error.h"
#include "platform/automation/object.h"

namespace qv::win {

namespace {
std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

std::int32_t Processes::Start(std::string path, bool accessible) {
  ProcessInfo p;
  p.id = nextId_;
  nextId_ += 4;
  p.name = FileNameOf(path);
  p.path = std::move(path);
  p.accessible = accessible;
  table_.push_back(std::move(p));
  return table_.back().id;
}

std::optional<ProcessInfo> Processes::Find(std::int32_t id) const {
  for (const auto& p : table_) {
    if (p.id == id) return p;
  }
  return std::nullopt;
}

std::vector<ProcessInfo> Processes::Snapshot() const {
  if (unreadable_) throw AutomationError(7, "Processes", "Out of memory");
  return table_;
}

std::optional<ProcessInfo> Processes::FindByName(std::string_view name) const {
  if (unreadable_) throw AutomationError(7, "Processes", "Out of memory");
  if (name.find_first_of("/\\") != std::string_view::npos) return std::nullopt;
  for (const auto& p : table_) {
    if (p.accessible && EqualsNoCase(p.name, name)) return p;
  }
  return std::nullopt;
}

bool Processes::SetRefusesEnd(std::int32_t id, bool refuses) {
  for (auto& p : table_) {
    if (p.id == id) {
      p.refusesEnd = refuses;
      return true;
    }
  }
  return false;
}

bool Processes::EndProcess(std::int32_t id) {
  auto it = std::find_if(table_.begin(), table_.end(), [id](const ProcessInfo& p) { return p.id == id; });
  EndRequest request;
  request.id = id;
  if (it == table_.end()) {
    requests_.push_back(request);
    return false;
  }
  request.name = it->name;
  request.accepted = it->accessible && !it->refusesEnd;
  requests_.push_back(request);
  if (!request.accepted) return false;
  ProcessInfo ended = *it;
  table_.erase(it);
  if (onEnd_) onEnd_(ended);
  return true;
}

bool Processes::Exit(std::int32_t id) {
  auto it = std::find_if(table_.begin(), table_.end(), [id](const ProcessInfo& p) { return p.id == id; });
  if (it == table_.end()) return false;
  ProcessInfo ended = *it;
  table_.erase(it);
  if (onEnd_) onEnd_(ended);
  return true;
}

}  // namespace qv::win
