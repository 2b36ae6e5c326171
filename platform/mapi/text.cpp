#include "platform/mapi/text.h"

namespace qv::mapi {

std::string FoldCase(std::string_view s) {
  std::string out(s);
  for (std::size_t i = 0; i < out.size(); ++i) {
    auto c = static_cast<unsigned char>(out[i]);
    if (c >= 'A' && c <= 'Z') {
      out[i] = static_cast<char>(c + 32);
    } else if (c == 0xC3 && i + 1 < out.size()) {
      // U+00C0..U+00DE (but not U+00D7) are encoded C3 80..C3 9E.
      auto n = static_cast<unsigned char>(out[i + 1]);
      if (n >= 0x80 && n <= 0x9E && n != 0x97) out[i + 1] = static_cast<char>(n + 0x20);
      ++i;
    }
  }
  return out;
}

namespace {

// FoldCase one byte at a time: a byte after the lead byte C3 is the second
// of its character, folded by its own rule and never a lead itself.
class FoldedBytes {
 public:
  explicit FoldedBytes(std::string_view s) : s_(s) {}
  bool AtEnd() const { return at_ == s_.size(); }
  unsigned char Next() {
    auto c = static_cast<unsigned char>(s_[at_++]);
    if (second_) {
      second_ = false;
      return c >= 0x80 && c <= 0x9E && c != 0x97 ? static_cast<unsigned char>(c + 0x20) : c;
    }
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    second_ = c == 0xC3 && at_ < s_.size();
    return c;
  }

 private:
  std::string_view s_;
  std::size_t at_ = 0;
  bool second_ = false;
};

}  // namespace

int CompareFolded(std::string_view a, std::string_view b) {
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
