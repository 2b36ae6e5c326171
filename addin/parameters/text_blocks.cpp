#include "addin/parameters/text_blocks.h"

#include <algorithm>
#include <cstring>

namespace qv::modLanguage {

namespace {

// Blocks double from the first up to the largest, so a table of a few rows
// takes little and one of thousands takes a few blocks.
constexpr std::size_t kFirstBlock = 16 * 1024;
constexpr std::size_t kLargestBlock = 1024 * 1024;

}  // namespace

void TextBlocks::NewBlock(std::size_t size) {
  const std::size_t next = lastBlock_ == 0 ? kFirstBlock : std::min(lastBlock_ * 2, kLargestBlock);
  const std::size_t made = std::max(size, next);
  blocks_.push_back(std::make_unique_for_overwrite<char[]>(made));
  free_ = blocks_.back().get();
  left_ = made;
  lastBlock_ = made;
}

std::string_view TextBlocks::Keep(std::string_view text) {
  if (text.empty()) return {};
  std::memcpy(Room(text.size()), text.data(), text.size());
  return Kept(text.size());
}

void TextBlocks::Clear() {
  blocks_.clear();
  free_ = nullptr;
  left_ = 0;
  lastBlock_ = 0;
}

}  // namespace qv::modLanguage
