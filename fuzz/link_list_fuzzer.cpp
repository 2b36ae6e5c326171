// Feeds arbitrary text to the comparison of two link lists as the link-list
// rebuild makes it (the stored "<prefix>Links" against the list rebuilt):
// the first line is one list, the rest the other. A list never differs from
// itself nor from its own entries in another order, and the answer does not
// depend on which list is the stored one.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "addin/links/link_list_rebuild.h"
#include "platform/automation/vbruntime.h"

namespace {

void FuzzLinkListCheck(bool holds) {
  if (!holds) std::abort();
}

// The list's entries in the reverse order, joined again by ";".
std::string FuzzLinkListReversed(const std::string& list) {
  std::vector<std::string> entries = qv::vb::Split(list, ";");
  std::reverse(entries.begin(), entries.end());
  return qv::vb::Join(entries, ";");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::size_t line = text.find('\n');
  const std::string stored(text.substr(0, line));
  const std::string rebuilt = line == std::string_view::npos ? std::string() : std::string(text.substr(line + 1));

  FuzzLinkListCheck(!qv::links::LinkListsDiffer(stored, stored));
  FuzzLinkListCheck(!qv::links::LinkListsDiffer(stored, FuzzLinkListReversed(stored)));
  FuzzLinkListCheck(qv::links::LinkListsDiffer(stored, rebuilt) == qv::links::LinkListsDiffer(rebuilt, stored));
  if (stored.empty() != rebuilt.empty()) FuzzLinkListCheck(qv::links::LinkListsDiffer(stored, rebuilt));
  return 0;
}
