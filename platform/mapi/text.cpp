#include "platform/mapi/text.h"

namespace qv::mapi {

namespace {

// What is folded: ASCII capitals, and U+00C0..U+00DE but U+00D7 (encoded
// C3 80..C3 9E), whose second byte is folded by its own rule and is never a
// lead itself.
constexpr unsigned char kFoldedLead = 0xC3;

unsigned char FoldedFirst(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }

unsigned char FoldedSecond(unsigned char c) {
  return c >= 0x80 && c <= 0x9E && c != 0x97 ? static_cast<unsigned char>(c + 0x20) : c;
}

// Text folded one byte at a time.
class FoldedBytes {
 public:
  explicit FoldedBytes(std::string_view s) : s_(s) {}
  bool AtEnd() const { return at_ == s_.size(); }
  unsigned char Next() {
    auto c = static_cast<unsigned char>(s_[at_++]);
    if (second_) {
      second_ = false;
      return FoldedSecond(c);
    }
    second_ = c == kFoldedLead && at_ < s_.size();
    return FoldedFirst(c);
  }

 private:
  std::string_view s_;
  std::size_t at_ = 0;
  bool second_ = false;
};

}  // namespace

std::string FoldCase(std::string_view s) {
  // The property index folds every text key it writes or looks up. Text of
  // ASCII alone, most keys, is folded by a loop without branches, which the
  // compiler turns into whole words at a time; other text goes through
  // FoldedBytes, the comparisons' own reading.
  std::string out(s);
  bool ascii = true;
  for (const char c : s) ascii &= static_cast<unsigned char>(c) < 0x80;
  if (ascii) {
    for (char& c : out) c = static_cast<char>(FoldedFirst(static_cast<unsigned char>(c)));
    return out;
  }
  FoldedBytes bytes(s);
  for (char& c : out) c = static_cast<char>(bytes.Next());
  return out;
}

int CompareFolded(std::string_view a, std::string_view b) {
  // The same bytes fold the same: a key compared with the text it was
  // found by is most often that text.
  if (a == b) return 0;
  FoldedBytes x(a), y(b);
  while (!x.AtEnd() && !y.AtEnd()) {
    const unsigned char p = x.Next(), q = y.Next();
    if (p != q) return p < q ? -1 : 1;
  }
  if (x.AtEnd() && y.AtEnd()) return 0;
  return x.AtEnd() ? -1 : 1;
}

bool EqualsFolded(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CompareFolded(a, b) == 0;
}

bool ContainsFolded(std::string_view haystack, std::string_view needle) {
  return FoldCase(haystack).find(FoldCase(needle)) != std::string::npos;
}

}  // namespace qv::mapi
