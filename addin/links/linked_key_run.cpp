#include "addin/links/linked_key_run.h"

namespace qv::links {

void LinkedKeyRun::End() {
  if (depth_ == 0) return;
  if (--depth_ == 0) keys_.clear();
}

std::optional<std::string> LinkedKeyRun::Kept(const std::string& entryId) {
  if (!Active()) return std::nullopt;
  if (mark_.Moved()) keys_.clear();
  const auto kept = keys_.find(entryId);
  if (kept == keys_.end()) return std::nullopt;
  return kept->second;
}

void LinkedKeyRun::Keep(const std::string& entryId, const std::string& key) {
  if (!Active() || entryId.empty()) return;
  // A mark that moved since the last look drops what was kept before it.
  if (mark_.Moved()) keys_.clear();
  keys_[entryId] = key;
}

}  // namespace qv::links
