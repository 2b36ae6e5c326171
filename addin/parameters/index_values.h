#pragma once
// The values of the translation index's rows. A table's load keeps four
// values of each of its thousands of rows: their texts are viewed where the
// table was read from, or else copied into blocks that never move, so a
// value is a view and costs no allocation of its own; a value that is not a
// text (Null, a number) is kept whole beside them.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "addin/parameters/text_blocks.h"
#include "platform/automation/variant.h"

namespace qv::modLanguage {

// A stored value as the index reads it: what a Variant of the value would
// answer, for the questions a lookup asks.
class IndexValue {
 public:
  bool IsString() const { return !other_; }
  bool IsNull() const { return other_ && Other().IsNull(); }
  bool IsEmpty() const { return other_ && Other().IsEmpty(); }
  // The text; only for a value that IsString.
  std::string_view AsString() const { return std::string_view(static_cast<const char*>(at_), size_); }
  // As Variant::ToString (CStr): Null raises 94.
  std::string ToString() const { return other_ ? Other().ToString() : std::string(AsString()); }
  Variant ToVariant() const { return other_ ? Other() : Variant(std::string(AsString())); }

 private:
  friend class IndexValueStore;
  const Variant& Other() const { return *static_cast<const Variant*>(at_); }
  // Sixteen bytes: a table's rows keep four values each. `at_` is the
  // text's first byte, or the value that is not a text. The flag fills the
  // rest, leaving no padding: a value is copied as two whole words, where
  // a copy around padding wrote a word's first bytes and read it back at once
  // across the two stores, which the processor cannot forward.
  const void* at_ = nullptr;
  std::uint32_t size_ = 0;
  std::uint32_t other_ = 0;
};

class IndexValueStore {
 public:
  IndexValueStore() = default;
  // Values point into the store.
  IndexValueStore(const IndexValueStore&) = delete;
  IndexValueStore& operator=(const IndexValueStore&) = delete;

  // A text of at most 4 GiB (a table's texts are at most a few hundred
  // bytes).
  IndexValue Text(std::string_view text) {
    IndexValue value;
    const std::string_view kept = texts_.Keep(text);
    value.at_ = kept.data();
    value.size_ = static_cast<std::uint32_t>(kept.size());
    return value;
  }
  IndexValue Of(const Variant& value);
  // A text that lies where it stays as long as `keeper` is held (the text
  // a table was read from): viewed, not copied. Every text viewed so is
  // kept alive by one of the handles given.
  IndexValue View(std::string_view text) {
    IndexValue value;
    value.at_ = text.data();
    value.size_ = static_cast<std::uint32_t>(text.size());
    return value;
  }
  void Hold(std::shared_ptr<const void> keeper) { keepers_.push_back(std::move(keeper)); }
  void Clear();

 private:
  TextBlocks texts_;
  std::deque<Variant> others_;  // a deque: its elements never move
  std::vector<std::shared_ptr<const void>> keepers_;
};

}  // namespace qv::modLanguage
