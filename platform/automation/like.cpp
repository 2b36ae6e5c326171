// VB's Like operator.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/automation/error.h"
#include "platform/automation/utf8.h"
#include "platform/automation/vbruntime.h"

namespace qv::vb {

namespace {

constexpr std::int32_t kInvalidPattern = 93;

[[noreturn]] void BadPattern() { Raise(kInvalidPattern, "Like", "Invalid pattern string"); }

struct Range {
  char32_t lo;
  char32_t hi;
};

struct PatternToken {
  enum Kind { Literal, Any, Digit, Star, Set } kind = Literal;
  char32_t ch = 0;
  bool negate = false;
  std::vector<Range> ranges;
};

// The whole pattern is checked before matching starts, so a malformed
// pattern fails the same way whatever the text is.
std::vector<PatternToken> Compile(std::string_view pattern) {
  const std::vector<char32_t> p = utf8::Decode(pattern).chars;
  std::vector<PatternToken> tokens;
  for (std::size_t i = 0; i < p.size(); ++i) {
    PatternToken t;
    switch (p[i]) {
      case '?': t.kind = PatternToken::Any; break;
      case '#': t.kind = PatternToken::Digit; break;
      case '*':
        if (!tokens.empty() && tokens.back().kind == PatternToken::Star) continue;
        t.kind = PatternToken::Star;
        break;
      case '[': {
        std::size_t j = i + 1;
        t.kind = PatternToken::Set;
        if (j < p.size() && p[j] == '!') {
          t.negate = true;
          ++j;
        }
        bool closed = false;
        for (; j < p.size(); ++j) {
          if (p[j] == ']') {
            closed = true;
            break;
          }
          // A "-" between two characters makes a range; at either end it is itself.
          if (j + 2 < p.size() && p[j + 1] == '-' && p[j + 2] != ']') {
            if (p[j + 2] < p[j]) BadPattern();
            t.ranges.push_back({p[j], p[j + 2]});
            j += 2;
          } else {
            t.ranges.push_back({p[j], p[j]});
          }
        }
        if (!closed) BadPattern();
        i = j;
        // "[]" stands for the empty string: it matches nothing and consumes nothing.
        if (t.ranges.empty() && !t.negate) continue;
        break;
      }
      default: t.ch = p[i]; break;
    }
    tokens.push_back(std::move(t));
  }
  return tokens;
}

bool InRange(char32_t c, const Range& r, CompareMode mode) {
  if (c >= r.lo && c <= r.hi) return true;
  if (mode != CompareMode::Text) return false;
  const char32_t f = utf8::Fold(c);
  const char32_t lo = utf8::Fold(r.lo);
  const char32_t hi = utf8::Fold(r.hi);
  if (lo <= hi && f >= lo && f <= hi) return true;
  const char32_t u = utf8::ToUpper(c);
  return u >= r.lo && u <= r.hi;
}

bool MatchOne(const PatternToken& t, char32_t c, CompareMode mode) {
  switch (t.kind) {
    case PatternToken::Any: return true;
    case PatternToken::Digit: return c >= '0' && c <= '9';
    case PatternToken::Literal: return c == t.ch || (mode == CompareMode::Text && utf8::Fold(c) == utf8::Fold(t.ch));
    case PatternToken::Set: {
      bool hit = false;
      for (const Range& r : t.ranges) {
        if (InRange(c, r, mode)) {
          hit = true;
          break;
        }
      }
      return hit != t.negate;
    }
    case PatternToken::Star: break;
  }
  return false;
}

bool IsAscii(std::string_view s) {
  for (unsigned char c : s) {
    if (c >= 0x80) return false;
  }
  return true;
}

// ASCII text against an ASCII pattern without character lists, matched on
// the bytes themselves, nothing decoded or compiled: a command bar tests
// every control's window contexts this way each time its controls are
// listed. The same tokens and the same backtracking as below.
bool LikeAscii(std::string_view s, std::string_view p, CompareMode mode) {
  auto matchOne = [mode](char c, char token) {
    if (token == '?') return true;
    if (token == '#') return c >= '0' && c <= '9';
    return c == token ||
           (mode == CompareMode::Text && utf8::Fold(static_cast<char32_t>(c)) == utf8::Fold(static_cast<char32_t>(token)));
  };
  std::size_t si = 0;
  std::size_t ti = 0;
  std::size_t starToken = std::string::npos;
  std::size_t starText = 0;
  while (si < s.size()) {
    if (ti < p.size() && p[ti] == '*') {
      starToken = ti++;
      starText = si;
    } else if (ti < p.size() && matchOne(s[si], p[ti])) {
      ++ti;
      ++si;
    } else if (starToken != std::string::npos) {
      ti = starToken + 1;
      si = ++starText;
    } else {
      return false;
    }
  }
  while (ti < p.size() && p[ti] == '*') ++ti;
  return ti == p.size();
}

// A pattern that is ASCII text with one "*" at its end ("QV Open*",
// "IPM.Contact*"), as most callers ask: only the text's first bytes are
// compared, the rest of the text is neither scanned nor decoded.
bool IsPlainPrefixPattern(std::string_view p) {
  if (p.empty() || p.back() != '*') return false;
  const std::string_view literal = p.substr(0, p.size() - 1);
  return literal.find_first_of("*?#[") == std::string_view::npos && IsAscii(literal);
}

// The answer for a pattern IsPlainPrefixPattern admits. Nullopt where the
// answer needs the general reading: a character outside ASCII among those
// compared (in Text compare such a character may fold onto an ASCII letter).
std::optional<bool> LikePlainPrefix(std::string_view s, std::string_view p, CompareMode mode) {
  const std::string_view literal = p.substr(0, p.size() - 1);
  // Fewer bytes than the literal has characters is fewer characters too.
  if (s.size() < literal.size()) return false;
  for (std::size_t i = 0; i < literal.size(); ++i) {
    const char c = s[i];
    if (static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
    if (c == literal[i]) continue;
    if (mode == CompareMode::Text &&
        utf8::Fold(static_cast<char32_t>(c)) == utf8::Fold(static_cast<char32_t>(literal[i]))) {
      continue;
    }
    return false;
  }
  return true;
}

std::optional<bool> LikeAsciiPrefix(std::string_view s, std::string_view p, CompareMode mode) {
  if (!IsPlainPrefixPattern(p)) return std::nullopt;
  return LikePlainPrefix(s, p, mode);
}

}  // namespace

LikePattern::LikePattern(std::string pattern, CompareMode mode)
    : pattern_(std::move(pattern)), mode_(mode), plainPrefix_(IsPlainPrefixPattern(pattern_)) {}

bool LikePattern::Matches(std::string_view text) const {
  if (plainPrefix_) {
    if (const std::optional<bool> prefix = LikePlainPrefix(text, pattern_, mode_)) return *prefix;
  }
  return Like(text, pattern_, mode_);
}

bool Like(std::string_view text, std::string_view pattern, CompareMode mode) {
  if (const std::optional<bool> prefix = LikeAsciiPrefix(text, pattern, mode)) return *prefix;
  if (pattern.find('[') == std::string_view::npos && IsAscii(pattern) && IsAscii(text)) {
    return LikeAscii(text, pattern, mode);
  }
  const std::vector<PatternToken> tokens = Compile(pattern);
  const std::vector<char32_t> s = utf8::Decode(text).chars;
  // Every token but "*" takes exactly one character, so backtracking to the
  // last "*" alone finds a match whenever one exists.
  std::size_t si = 0;
  std::size_t ti = 0;
  std::size_t starToken = std::string::npos;
  std::size_t starText = 0;
  while (si < s.size()) {
    if (ti < tokens.size() && tokens[ti].kind == PatternToken::Star) {
      starToken = ti++;
      starText = si;
    } else if (ti < tokens.size() && MatchOne(tokens[ti], s[si], mode)) {
      ++ti;
      ++si;
    } else if (starToken != std::string::npos) {
      ti = starToken + 1;
      si = ++starText;
    } else {
      return false;
    }
  }
  while (ti < tokens.size() && tokens[ti].kind == PatternToken::Star) ++ti;
  return ti == tokens.size();
}

}  // namespace qv::vb
