#include "addin/parameters/translation_memo.h"

namespace qv::modLanguage {

const std::string* TranslationMemo::Find(std::uint64_t version, std::string_view text) const {
  if (version != version_) return nullptr;
  const auto found = answers_.find(text);
  return found == answers_.end() ? nullptr : &found->second;
}

void TranslationMemo::Keep(std::uint64_t version, std::string_view text, const std::string& answer) {
  if (version != version_ || answers_.size() >= kMaxTexts) {
    answers_.clear();
    version_ = version;
  }
  answers_.insert_or_assign(std::string(text), answer);
}

}  // namespace qv::modLanguage
