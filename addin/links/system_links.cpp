/*
 * Walks an item's Outlook links in order and stops at the first one that leads into an aliased
 * system folder, turning a failed read along the way into a default so that a broken link does not
 * end the walk.
 */
#include "addin/links/system_links.h"

#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::links {

bool HasSystemLinks(runtime::FolderAliases& aliases, const Variant& item, bool skipUsers) {
  if (!item.HoldsObject()) return false;
  Variant links = ValueOr([&] { return GetMember(item, "Links"); }, Variant::Nothing());
  const long count = ValueOr([&] { return static_cast<long>(GetMember(links, "Count").ToLong()); }, 0L);
  for (long i = 1; i <= count; ++i) {
    const std::string alias = ValueOr(
        [&] {
          Variant linked = GetMember(CallMember(links, "Item", {Variant::Long(i)}), "Item");
          if (!linked.HoldsObject()) return std::string();
          return aliases.GetAliasByFolder(GetMember(linked, "Parent"));
        },
        std::string());
    // A link that could not be read arrives here with an empty alias, so this test drops it as
    // well.
    if (alias.empty() || vb::Left(alias, 1) == "[") continue;
    if (skipUsers && alias == "Users") continue;
    return true;
  }
  return false;
}

}  // namespace qv::links
