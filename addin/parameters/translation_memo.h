#pragma once
// The translations Translate's common case gave, kept by text under the
// version of the index they were read from: the same text asked again while
// the index is unchanged gets the same answer without a look-up. A change of
// the index (a learnt or translated row, a new table, a new global instance)
// gives another version, and the first question after it drops them all.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qv::modLanguage {

class TranslationMemo {
 public:
  // At most this many texts are kept; the next one starts afresh.
  static constexpr std::size_t kMaxTexts = 4096;

  // The answer kept for `text` under `version`; null when there is none.
  const std::string* Find(std::uint64_t version, std::string_view text) const;
  // Keeps `answer` for `text` under `version`, dropping what was kept under
  // any other version.
  void Keep(std::uint64_t version, std::string_view text, const std::string& answer);
  std::size_t Size() const { return answers_.size(); }

 private:
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  std::uint64_t version_ = 0;
  std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> answers_;
};

}  // namespace qv::modLanguage
