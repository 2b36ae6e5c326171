/*
 * Keeps process ids paired with executable names, each id at most once, so a lookup can demand
 * that both match.
 */
#include "addin/runtime/started_processes.h"

#include <algorithm>

#include "platform/automation/object.h"

namespace qv::runtime {

void StartedProcesses::Note(std::int32_t id, std::string name) {
  // An older entry under this id goes first: noting id 40 twice leaves one entry, with the newer
  // name.
  Forget(id);
  entries_.push_back({id, std::move(name)});
}

bool StartedProcesses::Started(std::int32_t id, std::string_view name) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.id == id && EqualsNoCase(e.name, name); });
}

void StartedProcesses::Forget(std::int32_t id) {
  std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

std::vector<std::int32_t> StartedProcesses::Ids() const {
  std::vector<std::int32_t> ids;
  for (const auto& e : entries_) ids.push_back(e.id);
  return ids;
}

}  // namespace qv::runtime
