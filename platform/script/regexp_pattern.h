#pragma once
// VBScript's regular-expression language (the one JScript 5 reads) written
// out for PCRE2, which runs it. VBScript's language is smaller than PCRE2's
// and reads some of the same text differently ("\1" with no group before it
// is a character, "$" is only the end, "[]" matches nothing), so a pattern
// is never handed to PCRE2 as it is: it is read here, refused where VBScript
// refuses it, and written again in PCRE2's syntax with those meanings.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qv::script::regexp {

// Characters of a text that are no UTF-8 (bytes the text keeps as characters
// of their own, see platform/automation/utf8.h) are matched as the code
// points from here on, in the pattern and in the text alike.
inline constexpr char32_t kRawByteMatchBase = 0x10FF00;

// Groups nested deeper than this make a pattern refused.
inline constexpr std::size_t kMaxGroupNesting = 250;
// The largest count a {n,m} repeat may give.
inline constexpr std::uint32_t kMaxRepeatCount = 65535;

struct PcrePattern {
  std::string text;         // for pcre2_compile with PCRE2_UTF (plain ASCII)
  std::uint32_t groups = 0; // capturing groups, as SubMatches counts them
};

// The PCRE2 form of a VBScript pattern, or nothing when VBScript refuses it
// (its run-time error 5017). `multiline` is the RegExp's Multiline: it
// changes what "^" and "$" are written as. Besides the pattern's own
// meaning, the text carries callouts ("(?C)") at the start of every
// alternative and after every repeat: the places a match attempt passes
// again each time it backtracks, where the matcher counts its steps.
std::optional<PcrePattern> TranslatePattern(std::string_view pattern, bool multiline);

}  // namespace qv::script::regexp
