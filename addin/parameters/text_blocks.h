#pragma once
// Texts kept for as long as their owner lives, copied into blocks that never
// move: a view of a kept text stays valid, and keeping thousands of texts
// (a translation table's load) costs a few allocations, not one a text.
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace qv::modLanguage {

class TextBlocks {
 public:
  TextBlocks() = default;
  // Views point into the blocks.
  TextBlocks(const TextBlocks&) = delete;
  TextBlocks& operator=(const TextBlocks&) = delete;

  // A copy of `text` in the blocks.
  std::string_view Keep(std::string_view text);
  // Room for `size` bytes at the blocks' end, for a text made there rather
  // than copied in (a key folded in place); Kept then keeps its first
  // `size` bytes, at most as many as the room asked for, before anything
  // else is kept.
  // Inline: a table's load asks for room twice a row.
  char* Room(std::size_t size) {
    if (size > left_) NewBlock(size);
    return free_;
  }
  std::string_view Kept(std::size_t size) {
    const std::string_view kept(free_, size);
    free_ += size;
    left_ -= size;
    return kept;
  }
  void Clear();

 private:
  // A block of at least `size` bytes after the last.
  void NewBlock(std::size_t size);

  std::vector<std::unique_ptr<char[]>> blocks_;
  char* free_ = nullptr;
  std::size_t left_ = 0;
  std::size_t lastBlock_ = 0;
};

}  // namespace qv::modLanguage
