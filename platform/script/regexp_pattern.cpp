#include "platform/script/regexp_pattern.h"

#include <vector>

#include "platform/automation/utf8.h"

namespace qv::script::regexp {

namespace {

char32_t PatternMatchChar(char32_t c) {
  return vb::utf8::IsRawByte(c) ? kRawByteMatchBase + (c - vb::utf8::kRawByteBase) : c;
}

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

bool IsAsciiAlnum(char32_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

int HexValue(char32_t c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  return -1;
}

// One character as PCRE2 reads it literally, inside a class or out: letters
// and digits as they are, anything else by its code point, so no character
// of the pattern can mean PCRE2 syntax.
void WriteLiteral(std::string& out, char32_t c) {
  if (IsAsciiAlnum(c)) {
    out.push_back(static_cast<char>(c));
    return;
  }
  static const char kHex[] = "0123456789abcdef";
  char digits[8];
  int n = 0;
  do {
    digits[n++] = kHex[c & 0xF];
    c >>= 4;
  } while (c != 0);
  out += "\\x{";
  while (n > 0) out.push_back(digits[--n]);
  out.push_back('}');
}

// The reader: one pass over the pattern's characters, writing PCRE2's text
// as it goes. Groups are only counted (no recursion), so a deeply nested
// pattern costs no stack here.
class PatternReader {
 public:
  PatternReader(std::string_view pattern, bool multiline)
      : chars_(vb::utf8::Decode(pattern).chars), multiline_(multiline) {}

  std::optional<PcrePattern> Read() {
    out_ = "(?C)";
    while (pos_ < chars_.size()) {
      if (!Step()) return std::nullopt;
    }
    if (open_ != 0) return std::nullopt;  // a group left open
    return PcrePattern{std::move(out_), groups_};
  }

 private:
  // What the text written last was, for the quantifier that may follow.
  enum class Last { Nothing, Atom, Anchor };
  // A character of a class, or one of \d \D \s \S \w \W.
  struct ClassItem {
    char32_t c = 0;
    char escape = 0;
  };

  bool AtEnd() const { return pos_ >= chars_.size(); }
  char32_t Peek(std::size_t ahead = 0) const {
    return pos_ + ahead < chars_.size() ? chars_[pos_ + ahead] : char32_t{0xFFFFFFFF};
  }

  void Atom() { last_ = Last::Atom; }

  // A character matched as itself.
  void Literal(char32_t c) {
    c = PatternMatchChar(c);
    // Text never holds a lone surrogate (see utf8.h), so one matches nothing.
    if (IsSurrogate(c)) out_ += "(?!)";
    else WriteLiteral(out_, c);
    Atom();
  }

  bool Step() {
    char32_t c = chars_[pos_];
    switch (c) {
      case '|':
        ++pos_;
        out_ += "|(?C)";
        last_ = Last::Nothing;
        return true;
      case '(':
        return OpenGroup();
      case ')':
        return CloseGroup();
      case '*':
      case '+':
      case '?':
        ++pos_;
        return Quantifier(std::string(1, static_cast<char>(c)));
      case '{': {
        std::string q;
        if (!BracedQuantifier(q)) return false;
        if (!q.empty()) return Quantifier(q);
        ++pos_;
        Literal('{');  // no repeat count: a brace like any character
        return true;
      }
      case '^':
        ++pos_;
        // Without Multiline, the start of the text (not of the search, which
        // Global moves on); with it, also just after a line feed or a
        // carriage return, each one on its own.
        out_ += multiline_ ? "(?<![^\\n\\r])" : "^";
        last_ = Last::Anchor;
        return true;
      case '$':
        ++pos_;
        out_ += multiline_ ? "(?![^\\n\\r])" : "\\z";
        last_ = Last::Anchor;
        return true;
      case '.':
        ++pos_;
        out_ += '.';  // any character but a line feed (PCRE2_NEWLINE_LF)
        Atom();
        return true;
      case '[':
        return CharacterClass();
      case '\\':
        return Escape();
      default:
        ++pos_;
        Literal(c);
        return true;
    }
  }

  bool OpenGroup() {
    if (Peek(1) == '?') {
      char32_t kind = Peek(2);
      // VBScript knows (?:, (?= and (?! only: no lookbehind, named groups,
      // inline options, atomic groups, comments or conditions.
      if (kind == ':') {
        out_ += "(?:";
      } else if (kind == '=' || kind == '!') {
        out_ += kind == '=' ? "(?=" : "(?!";
      } else {
        return false;
      }
      pos_ += 3;
    } else {
      out_ += '(';
      ++groups_;
      ++pos_;
    }
    if (++open_ > kMaxGroupNesting) return false;
    out_ += "(?C)";
    last_ = Last::Nothing;
    return true;
  }

  bool CloseGroup() {
    if (open_ == 0) return false;
    --open_;
    ++pos_;
    out_ += ')';
    last_ = Last::Atom;
    return true;
  }

  // {n}, {n,} or {n,m} at pos_: the quantifier's text in `q` (empty when the
  // brace starts no count, and is then a character); false for a count
  // VBScript refuses.
  bool BracedQuantifier(std::string& q) {
    std::size_t p = pos_ + 1;
    auto number = [&](std::uint64_t& value) {
      std::size_t start = p;
      value = 0;
      while (p < chars_.size() && chars_[p] >= '0' && chars_[p] <= '9') {
        if (value <= kMaxRepeatCount) value = value * 10 + (chars_[p] - '0');
        ++p;
      }
      return p > start;
    };
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    if (!number(low)) return true;
    bool bounded = true;
    bool comma = false;
    if (p < chars_.size() && chars_[p] == ',') {
      comma = true;
      ++p;
      bounded = number(high);
    }
    if (p >= chars_.size() || chars_[p] != '}') return true;
    pos_ = p + 1;
    if (low > kMaxRepeatCount || (bounded && comma && (high > kMaxRepeatCount || high < low))) return false;
    q = "{" + std::to_string(low);
    if (comma) q += "," + (bounded ? std::to_string(high) : std::string());
    q += "}";
    return true;
  }

  // The repeat `q` just read applies to what was written last.
  bool Quantifier(const std::string& q) {
    // Nothing to repeat: the start, "(" or "|", another repeat, or ^ $ \b \B.
    // A lookahead may be repeated (PCRE2 reads the repeat as VBScript does).
    if (last_ == Last::Nothing || last_ == Last::Anchor) return false;
    out_ += q;
    if (Peek() == '?') {  // lazy
      out_ += '?';
      ++pos_;
    }
    out_ += "(?C)";
    last_ = Last::Nothing;
    return true;
  }

  // \f \n \r \t \v \cX \xHH \uHHHH, or the escaped character itself; pos_ is
  // just past the letter `d`.
  char32_t CharacterEscape(char32_t d) {
    switch (d) {
      case 'f':
        return 0x0C;
      case 'n':
        return 0x0A;
      case 'r':
        return 0x0D;
      case 't':
        return 0x09;
      case 'v':
        return 0x0B;
      case 'c': {
        char32_t x = Peek();
        if ((x >= 'a' && x <= 'z') || (x >= 'A' && x <= 'Z')) {
          ++pos_;
          return x % 32;
        }
        // "\c" before anything else is a backslash, and the "c" is read again.
        --pos_;
        return '\\';
      }
      case 'x':
      case 'u': {
        std::size_t digits = d == 'x' ? 2 : 4;
        char32_t value = 0;
        for (std::size_t k = 0; k < digits; ++k) {
          int h = HexValue(Peek(k));
          if (h < 0) return d;  // too few digits: the letter itself
          value = value * 16 + static_cast<char32_t>(h);
        }
        pos_ += digits;
        // Two \u escapes holding a surrogate pair are the character they encode.
        if (d == 'u' && value >= 0xD800 && value <= 0xDBFF && Peek() == '\\' && Peek(1) == 'u') {
          char32_t low = 0;
          bool ok = true;
          for (std::size_t k = 0; k < 4 && ok; ++k) {
            int h = HexValue(Peek(2 + k));
            ok = h >= 0;
            low = low * 16 + static_cast<char32_t>(h < 0 ? 0 : h);
          }
          if (ok && low >= 0xDC00 && low <= 0xDFFF) {
            pos_ += 6;
            return 0x10000 + ((value - 0xD800) << 10) + (low - 0xDC00);
          }
        }
        return value;
      }
      default:
        return d;
    }
  }

  // An octal escape whose first digit `first` (0-7) was just read: up to
  // three digits in all, the first of three being 0-3.
  char32_t OctalEscape(char32_t first) {
    char32_t value = first - '0';
    std::size_t most = first <= '3' ? 2 : 1;
    for (std::size_t k = 0; k < most && Peek() >= '0' && Peek() <= '7'; ++k) {
      value = value * 8 + (Peek() - '0');
      ++pos_;
    }
    return value;
  }

  bool Escape() {
    if (pos_ + 1 >= chars_.size()) return false;  // "\" ends the pattern
    char32_t d = chars_[pos_ + 1];
    pos_ += 2;
    switch (d) {
      case 'b':
      case 'B':
        out_ += d == 'b' ? "\\b" : "\\B";
        last_ = Last::Anchor;
        return true;
      case 'd':
      case 'D':
      case 'w':
      case 'W':
      case 's':
      case 'S':
        // PCRE2 without PCRE2_UCP reads these as VBScript does: \d [0-9],
        // \w [A-Za-z0-9_], \s [ \f\n\r\t\v], whatever IgnoreCase says.
        out_ += '\\';
        out_ += static_cast<char>(d);
        Atom();
        return true;
      default:
        break;
    }
    if (d >= '1' && d <= '9') return BackReference(d);
    if (d == '0') {
      Literal(OctalEscape(d));
      return true;
    }
    Literal(CharacterEscape(d));
    return true;
  }

  // \n and \nm: a reference to group nm when that many groups start before
  // it, else to group n followed by the digit m, else an octal escape (the
  // digits 8 and 9 are then themselves).
  bool BackReference(char32_t d) {
    std::uint32_t one = d - '0';
    char32_t next = Peek();
    if (next >= '0' && next <= '9') {
      std::uint32_t two = one * 10 + (next - '0');
      if (two <= groups_) {
        ++pos_;
        out_ += "\\g{" + std::to_string(two) + "}";
        Atom();
        return true;
      }
    }
    if (one <= groups_) {
      out_ += "\\g{" + std::to_string(one) + "}";
      Atom();
      return true;
    }
    Literal(d <= '7' ? OctalEscape(d) : d);
    return true;
  }

  bool ReadClassItem(ClassItem& item) {
    char32_t c = chars_[pos_];
    if (c != '\\') {
      ++pos_;
      item.c = c;
      return true;
    }
    if (pos_ + 1 >= chars_.size()) return false;
    char32_t d = chars_[pos_ + 1];
    pos_ += 2;
    switch (d) {
      case 'b':
        item.c = 0x08;  // in a class, a backspace
        return true;
      case 'd':
      case 'D':
      case 'w':
      case 'W':
      case 's':
      case 'S':
        item.escape = static_cast<char>(d);
        return true;
      default:
        break;
    }
    if (d >= '0' && d <= '7') item.c = OctalEscape(d);
    else if (d == '8' || d == '9') item.c = d;
    else item.c = CharacterEscape(d);
    return true;
  }

  void WriteClassItem(std::string& out, const ClassItem& item) {
    if (item.escape) {
      out += '\\';
      out += item.escape;
      return;
    }
    char32_t c = PatternMatchChar(item.c);
    if (!IsSurrogate(c)) WriteLiteral(out, c);
  }

  bool CharacterClass() {
    ++pos_;
    bool negated = false;
    if (Peek() == '^') {
      negated = true;
      ++pos_;
    }
    std::string items;
    for (;;) {
      if (AtEnd()) return false;  // "[" never closed
      if (chars_[pos_] == ']') {
        ++pos_;
        break;
      }
      ClassItem from;
      if (!ReadClassItem(from)) return false;
      if (!from.escape && Peek() == '-' && pos_ + 1 < chars_.size() && chars_[pos_ + 1] != ']') {
        ++pos_;
        ClassItem to;
        if (!ReadClassItem(to)) return false;
        if (to.escape) {
          // A range with \d, \w or \s at an end is its parts and a "-".
          WriteClassItem(items, from);
          WriteClassItem(items, ClassItem{'-', 0});
          WriteClassItem(items, to);
          continue;
        }
        char32_t low = PatternMatchChar(from.c);
        char32_t high = PatternMatchChar(to.c);
        if (low > high) return false;  // a range backwards
        // Surrogates are never in the text: the range keeps the rest.
        if (IsSurrogate(low)) low = 0xE000;
        if (IsSurrogate(high)) high = 0xD7FF;
        if (low > high) continue;
        WriteLiteral(items, low);
        items += '-';
        WriteLiteral(items, high);
        continue;
      }
      WriteClassItem(items, from);
    }
    // "[]" matches no character and "[^]" any one, line feeds too.
    if (items.empty()) out_ += negated ? "[\\s\\S]" : "(?!)";
    else out_ += (negated ? "[^" : "[") + items + "]";
    Atom();
    return true;
  }

  std::vector<char32_t> chars_;
  bool multiline_;
  std::size_t pos_ = 0;
  std::string out_;
  std::uint32_t groups_ = 0;
  std::size_t open_ = 0;  // groups open
  Last last_ = Last::Nothing;
};

}  // namespace

std::optional<PcrePattern> TranslatePattern(std::string_view pattern, bool multiline) {
  return PatternReader(pattern, multiline).Read();
}

}  // namespace qv::script::regexp
