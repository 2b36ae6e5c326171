#pragma once
// The values of the translation index's rows. A table's load keeps four
// values of each of its thousands of rows: their texts are copied into
// blocks that never move, so a value is a view and costs no allocation of
// its own; a value that is not a text (Null, a number) is kept whole beside
// them.
#include <deque>
#include <string>
#include <string_view>

#include "addin/parameters/text_blocks.h"
#include "platform/automation/variant.h"

namespace qv::modLanguage {

// A stored value as the index reads it: what a Variant of the value would
// answer, for the questions a lookup asks.
class IndexValue {
 public:
  bool IsString() const { return other_ == nullptr; }
  bool IsNull() const { return other_ != nullptr && other_->IsNull(); }
  bool IsEmpty() const { return other_ != nullptr && other_->IsEmpty(); }
  // The text; only for a value that IsString.
  std::string_view AsString() const { return text_; }
  // As Variant::ToString (CStr): Null raises 94.
  std::string ToString() const { return other_ ? other_->ToString() : std::string(text_); }
  Variant ToVariant() const { return other_ ? *other_ : Variant(std::string(text_)); }

 private:
  friend class IndexValueStore;
  std::string_view text_;
  const Variant* other_ = nullptr;
};

class IndexValueStore {
 public:
  IndexValueStore() = default;
  // Values point into the store.
  IndexValueStore(const IndexValueStore&) = delete;
  IndexValueStore& operator=(const IndexValueStore&) = delete;

  IndexValue Text(std::string_view text) {
    IndexValue value;
    value.text_ = texts_.Keep(text);
    return value;
  }
  IndexValue Of(const Variant& value);
  void Clear();

 private:
  TextBlocks texts_;
  std::deque<Variant> others_;  // a deque: its elements never move
};

}  // namespace qv::modLanguage
