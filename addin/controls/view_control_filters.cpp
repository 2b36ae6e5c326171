/*
 * Builds filter strings from single quoted terms, joining several with OR. The list builders fall
 * back to a placeholder term when given nothing, so they return a condition even then.
 */
#include "addin/controls/view_control_filters.h"

#include "platform/automation/vbruntime.h"
#include "platform/outlook/filter.h"

namespace qv::controls {

namespace {

std::string ViewFiltersJoined(const std::vector<std::string>& terms) {
  std::string filter;
  for (const std::string& term : terms) {
    if (!filter.empty()) filter += " OR ";
    filter += term;
  }
  return filter;
}

}  // namespace

std::string ViewFilterTerm(std::string_view field, std::string_view value) {
  std::string term(1, '[');
  term += field;
  term += "] = ";
  term += outlook::QuoteDouble(value);
  return term;
}

std::string LinkedToKeyFilter(std::string_view prefix, std::string_view searchKey) {
  // The semicolon belongs to the compared value: prefix "X" and key "A" give [XLinks] = "A;".
  return ViewFilterTerm(std::string(prefix) + "Links", std::string(searchKey) + ";");
}

std::string FullNameFilter(const std::vector<std::string>& fullNames) {
  if (fullNames.empty()) return ViewFilterTerm("FullName", vb::Chr(255));
  std::vector<std::string> terms;
  terms.reserve(fullNames.size());
  for (const std::string& name : fullNames) terms.push_back(ViewFilterTerm("FullName", name));
  return ViewFiltersJoined(terms);
}

std::string LinkListFilter(std::string_view prefix, std::string_view linkList, bool bySearchKey) {
  const std::string field = std::string(prefix) + (bySearchKey ? "SearchKey" : "Links");
  const std::string suffix = bySearchKey ? "" : ";";
  std::vector<std::string> terms;
  for (const std::string& entry : vb::Split(linkList, ";")) {
    // Skipping empty entries tolerates doubled or trailing semicolons: "A;;B;" with prefix "X"
    // gives [XLinks] = "A;" OR [XLinks] = "B;", or [XSearchKey] = "A" OR [XSearchKey] = "B" by
    // search key.
    if (!entry.empty()) terms.push_back(ViewFilterTerm(field, entry + suffix));
  }
  // Tests the terms, not the input, so a list of bare semicolons lands here too.
  if (terms.empty()) return ViewFilterTerm(std::string(prefix) + "Links", "dummy key;");
  return ViewFiltersJoined(terms);
}

}  // namespace qv::controls
