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

std::string_view TextBlocks::Keep(std::string_view text) {
  if (text.empty()) return {};
  if (text.size() > left_) {
    const std::size_t next = lastBlock_ == 0 ? kFirstBlock : std::min(lastBlock_ * 2, kLargestBlock);
    const std::size_t size = std::max(text.size(), next);
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
    free_ = blocks_.back().get();
    left_ = size;
    lastBlock_ = size;
  }
  std::memcpy(free_, text.data(), text.size());
  const std::string_view kept(free_, text.size());
  free_ += text.size();
  left_ -= text.size();
  return kept;
}

void TextBlocks::Clear() {
  blocks_.clear();
  free_ = nullptr;
  left_ = 0;
  lastBlock_ = 0;
}

}  // namespace qv::modLanguage
