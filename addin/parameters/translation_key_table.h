#pragma once
// The translation index's map from a folded text to the rows holding it.
// Every text the program shows is looked up here, so a probe is one hash of
// the text, a masked slot and a comparison: open addressing over a
// power-of-two table (no division per probe, no node to follow), the keys
// and their rows kept apart from the slots. A key once added stays; its
// rows may become empty, which a lookup treats as no rows.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv::modLanguage {

class TranslationKeyTable {
 public:
  using Ids = std::vector<std::size_t>;

  // The rows of `key`; nullptr when it was never added.
  const Ids* Find(std::string_view key) const;
  Ids* Find(std::string_view key);
  // The rows of `key`, added (with no rows) when it is new.
  Ids& Get(std::string_view key);
  // Room for `keys` keys in all without growing again.
  void Reserve(std::size_t keys);
  void Clear();
  // Keys added since the last Clear.
  std::size_t Size() const { return items_.size(); }

  // Eight bytes a step: a probe hashes every text the program shows.
  static std::uint64_t Hash(std::string_view key);

 private:
  struct Slot {
    std::uint64_t hash = 0;
    std::uint32_t item = 0;  // 1 + the index in items_; 0 for a free slot
  };
  // A key's text lies in keys_ (one block for all of them: a table's load
  // adds a key or two for each of its thousands of rows).
  struct Item {
    std::size_t at = 0;
    std::size_t size = 0;
    Ids ids;
  };
  std::string_view KeyOf(const Item& item) const { return std::string_view(keys_).substr(item.at, item.size); }
  std::size_t SlotOf(std::string_view key, std::uint64_t hash) const;
  void Grow();
  // The slots made `size` (a power of two) and every key placed again.
  void Rehash(std::size_t size);

  std::vector<Slot> slots_;  // a power of two in size, at most half used
  std::vector<Item> items_;
  std::string keys_;
};

}  // namespace qv::modLanguage
