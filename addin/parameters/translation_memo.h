#pragma once
// The translations Translate's common case gave, kept by text under the
// table they were read from and that table's index version: the same text
// asked again while the same table's index is unchanged gets the same answer
// without a look-up. A change of the index (a learnt or translated row, a
// new table) gives another version and another global instance is another
// table; the first question after either drops them all.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qv {
class clsLanguage;
}  // namespace qv

namespace qv::modLanguage {

class TranslationMemo {
 public:
  // At most this many texts are kept; the next one starts afresh.
  static constexpr std::size_t kMaxTexts = 4096;

  // The answer kept for `text` from `table` under `version`; null when
  // there is none.
  const std::string* Find(const std::shared_ptr<clsLanguage>& table, std::uint64_t version,
                          std::string_view text) const;
  // Keeps `answer` for `text`, dropping what was kept from another table or
  // under another version.
  void Keep(const std::shared_ptr<clsLanguage>& table, std::uint64_t version, std::string_view text,
            const std::string& answer);
  std::size_t Size() const { return answers_.size(); }

 private:
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  // Whether the answers were read from `table` under `version`. The table is
  // named by its owner, not its address: a table made where a released one
  // was is another table.
  bool HoldsFrom(const std::shared_ptr<clsLanguage>& table, std::uint64_t version) const;

  std::weak_ptr<clsLanguage> table_;
  std::uint64_t version_ = 0;
  std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> answers_;
};

}  // namespace qv::modLanguage
