/*
 * Reads a separator, a web address and a company name out of free text by plain searching, with no
 * state kept between calls. The web address and company readers find their marks through
 * FindNoCase but cut the result from the original text, so its upper and lower case survive. An
 * empty string means that nothing fitted.
 */
#include "addin/mail/contact_text.h"

#include <algorithm>
#include <cctype>

namespace qv::mail {

namespace {

constexpr std::string_view kSeparatorCandidates = ";:,= `~!@#$%^&*()_+-[]{}'/?.><|\\";
constexpr std::size_t kCompanyLineLimit = 80;
constexpr std::string_view kLegalForms[] = {" pty", "(pty)", " ltd",         "(ltd)",      " cc",
                                            " (cc)", " inc.", " inc\r\n", " corporation"};

// The cast matters: std::tolower is undefined for a negative char, which an accented letter can
// be.
char ContactTextLower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// The first position of `what` in `text`, case aside; npos when none.
std::size_t FindNoCase(std::string_view text, std::string_view what) {
  // std::search finds an empty pattern at position 0, so without this test an empty footer text
  // would seem to precede every address and suppress it.
  if (what.empty() || what.size() > text.size()) return std::string_view::npos;
  const auto at = std::search(text.begin(), text.end(), what.begin(), what.end(),
                              [](char a, char b) { return ContactTextLower(a) == ContactTextLower(b); });
  return at == text.end() ? std::string_view::npos : static_cast<std::size_t>(at - text.begin());
}

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

}  // namespace

std::string GetSeparatorFromText(std::string_view text) {
  // The outer loop runs over the candidates, so "a, b: c" gives ":" although the comma comes first
  // in the text.
  for (const char candidate : kSeparatorCandidates) {
    if (text.find(candidate) != std::string_view::npos) return std::string(1, candidate);
  }
  return {};
}

std::string GetWebAddressFromText(std::string_view text, std::string_view virusFreeFooter) {
  const std::size_t footer = FindNoCase(text, virusFreeFooter);
  std::size_t start = FindNoCase(text, "www.");
  if (start == std::string_view::npos) start = FindNoCase(text, "http:");
  if (start == std::string_view::npos) return {};
  if (footer != std::string_view::npos && footer < start) return {};
  std::size_t end = start;
  while (end < text.size()) {
    const auto c = static_cast<unsigned char>(text[end]);
    if ((c < 48 || c > 122) && c != '.') break;
    ++end;
  }
  // An address that ends the text is taken whole, as one followed by a blank.
  return std::string(text.substr(start, end - start));
}

std::string GetCompanyNameFromText(std::string_view text) {
  std::string result;
  for (const std::string_view suffix : kLegalForms) {
    const std::size_t at = FindNoCase(text, suffix);
    if (at == std::string_view::npos) continue;
    std::size_t from = at;
    while (from > 0 && !IsLineBreak(text[from - 1])) --from;
    std::size_t to = at;
    while (to < text.size() && !IsLineBreak(text[to])) ++to;
    // The last line of the text keeps its last character.
    const std::string_view line = text.substr(from, to - from);
    // There is no break, so a later suffix replaces an earlier find; a line over 80 characters
    // leaves the earlier result standing.
    if (line.size() <= kCompanyLineLimit) result = std::string(line);
  }
  return result;
}

}  // namespace qv::mail
