#pragma once
// The translation index's map from a folded text to the rows holding it.
// Every text the program shows is looked up here, so a probe is one hash of
// the text, a masked slot and a comparison: open addressing over a
// power-of-two table (no division per probe, no node to follow), the keys
// and their rows kept apart from the slots. A key once added stays; its
// rows may become empty, which a lookup treats as no rows.
//
// A table's load adds a row or two for each of its thousands of rows, and
// nearly every key has one row: a key keeps its first and last row and the
// rows of one key are chained through an array indexed by row, so no key
// has a list of its own to allocate.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "addin/parameters/text_blocks.h"

namespace qv::modLanguage {

class TranslationKeyTable {
 public:
  using Id = std::size_t;
  static constexpr std::uint32_t kNoRow = 0xFFFFFFFFu;

  // The rows of one key in the order of their ids, read through the table:
  // valid while the table is, and showing the rows as they stand.
  class Rows {
   public:
    class iterator {
     public:
      using iterator_category = std::forward_iterator_tag;
      using value_type = Id;
      using difference_type = std::ptrdiff_t;
      using pointer = const Id*;
      using reference = Id;

      iterator() = default;
      Id operator*() const { return at_; }
      iterator& operator++() {
        at_ = table_->next_[at_];
        return *this;
      }
      iterator operator++(int) {
        iterator before = *this;
        ++*this;
        return before;
      }
      bool operator==(const iterator& other) const { return at_ == other.at_; }

     private:
      friend class Rows;
      iterator(const TranslationKeyTable* table, std::uint32_t at) : table_(table), at_(at) {}
      const TranslationKeyTable* table_ = nullptr;
      std::uint32_t at_ = kNoRow;
    };
    using const_iterator = iterator;
    using value_type = Id;

    Rows() = default;
    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    Id front() const { return first_; }
    // Walks the chain: for the few rows one key has.
    Id operator[](std::size_t i) const {
      iterator it = begin();
      while (i-- > 0) ++it;
      return *it;
    }
    iterator begin() const { return iterator(table_, count_ == 0 ? kNoRow : first_); }
    iterator end() const { return iterator(table_, kNoRow); }
    friend bool operator==(const Rows& rows, const std::vector<Id>& ids) {
      return rows.size() == ids.size() && std::equal(ids.begin(), ids.end(), rows.begin());
    }

   private:
    friend class TranslationKeyTable;
    Rows(const TranslationKeyTable* table, std::uint32_t first, std::size_t count)
        : table_(table), first_(first), count_(count) {}
    const TranslationKeyTable* table_ = nullptr;
    std::uint32_t first_ = kNoRow;
    std::size_t count_ = 0;
  };

  // The rows of `key`; none when it was never added.
  Rows Find(std::string_view key) const;
  // Row `id` added to the rows of `key` (the key added when it is new); it
  // must be among no key's rows (a changed row is removed from its old key
  // first).
  void Add(std::string_view key, Id id);
  // The same for a key whose Hash is known.
  void Add(std::string_view key, std::uint64_t hash, Id id);
  // Room for a key of at most `size` bytes among the table's keys, to make
  // it there (a table's load folds thousands); KeptKey keeps it, `size`
  // its bytes made, before the next room is asked for. AddKept adds a key
  // so kept; a key there already leaves its copy unused.
  char* KeyRoom(std::size_t size) { return keys_.Room(size); }
  std::string_view KeptKey(std::size_t size) { return keys_.Kept(size); }
  void AddKept(std::string_view kept, std::uint64_t hash, Id id);
  // Asks for the slot where a key of `hash` would go to be brought near,
  // so that a load can add a row while the next one's slots are fetched.
  void Prefetch(std::uint64_t hash) const;
  // Row `id` taken from the rows of `key`; nothing when it is not there.
  void Remove(std::string_view key, Id id);
  // Room for `keys` keys and `rows` rows in all without growing again.
  void Reserve(std::size_t keys, std::size_t rows);
  void Clear();
  // Keys added since the last Clear.
  std::size_t Size() const { return items_.size(); }

  // Sixteen bytes a step: a probe hashes every text the program shows.
  static std::uint64_t Hash(std::string_view key);

 private:
  // Eight bytes, so that the slots of a table's thousands of keys stay
  // near in the caches: the low half of the key's hash tells most keys apart
  // before their text is compared.
  struct Slot {
    std::uint32_t tag = 0;   // the hash's low half
    std::uint32_t item = 0;  // 1 + the index in items_; 0 for a free slot
  };
  struct Item {
    const char* key = nullptr;  // in keys_
    std::uint32_t size = 0;
    std::uint32_t first = kNoRow;
    std::uint32_t last = kNoRow;
    std::uint32_t count = 0;
  };
  static std::string_view KeyOf(const Item& item) { return std::string_view(item.key, item.size); }
  std::size_t SlotOf(std::string_view key, std::uint64_t hash) const;
  std::size_t FirstSlot(std::uint64_t hash) const;
  Item& ItemOf(std::string_view key, std::uint64_t hash, bool kept = false);
  void AddToItem(Item& item, Id id);
  void Grow();
  // The slots made `size` (a power of two) and every key placed again.
  void Rehash(std::size_t size);

  std::vector<Slot> slots_;  // a power of two in size, at most half used
  std::vector<Item> items_;
  TextBlocks keys_;
  // Per row: the next row of the same key, kNoRow after its last.
  std::vector<std::uint32_t> next_;
};

}  // namespace qv::modLanguage
