#include "addin/parameters/index_values.h"

#include <algorithm>
#include <cstring>

namespace qv::modLanguage {

namespace {

// Blocks double from the first up to the largest, so a table of a few rows
// takes little and one of thousands takes a few blocks.
constexpr std::size_t kFirstBlock = 16 * 1024;
constexpr std::size_t kLargestBlock = 1024 * 1024;

}  // namespace

IndexValue IndexValueStore::Text(std::string_view text) {
  IndexValue value;
  if (text.empty()) return value;
  if (text.size() > left_) {
    const std::size_t size = std::max(text.size(), lastBlock_ == 0 ? kFirstBlock : std::min(lastBlock_ * 2, kLargestBlock));
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
    free_ = blocks_.back().get();
    left_ = size;
    lastBlock_ = size;
  }
  std::memcpy(free_, text.data(), text.size());
  value.text_ = std::string_view(free_, text.size());
  free_ += text.size();
  left_ -= text.size();
  return value;
}

IndexValue IndexValueStore::Of(const Variant& value) {
  if (value.IsString()) return Text(value.AsString());
  IndexValue stored;
  stored.other_ = &others_.emplace_back(value);
  return stored;
}

void IndexValueStore::Clear() {
  blocks_.clear();
  free_ = nullptr;
  left_ = 0;
  lastBlock_ = 0;
  others_.clear();
}

}  // namespace qv::modLanguage
