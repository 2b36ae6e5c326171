#include "addin/parameters/translation_memo.h"

namespace qv::modLanguage {

bool TranslationMemo::HoldsFrom(const std::shared_ptr<clsLanguage>& table, std::uint64_t version) const {
  return version == version_ && !table_.owner_before(table) && !table.owner_before(table_) && !table_.expired();
}

const std::string* TranslationMemo::Find(const std::shared_ptr<clsLanguage>& table, std::uint64_t version,
                                         std::string_view text) const {
  if (!HoldsFrom(table, version)) return nullptr;
  const auto found = answers_.find(text);
  return found == answers_.end() ? nullptr : &found->second;
}

void TranslationMemo::Keep(const std::shared_ptr<clsLanguage>& table, std::uint64_t version, std::string_view text,
                           const std::string& answer) {
  if (!HoldsFrom(table, version) || answers_.size() >= kMaxTexts) {
    answers_.clear();
    table_ = table;
    version_ = version;
  }
  answers_.insert_or_assign(std::string(text), answer);
}

}  // namespace qv::modLanguage
