/*
 * Adapts the folder model and the contact lookup to the questions the link repair asks: the folder
 * class of an item, the aliases of the link folders, and an item by its search key. A class or
 * item that is not there comes back as Nothing, while a search that failed raises.
 */
#include "addin/session/link_repair_services.h"

#include <optional>

#include "addin/links/item_identity.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"

namespace qv::session {

Variant SessionRepairFolders::FolderClassByItem(const Variant& item) {
  folders::FolderClassPtr found = model_.ByFolder().GetFolderClassByItem(item);
  return found ? Variant(ObjectPtr(found)) : Variant::Nothing();
}

std::vector<std::string> SessionRepairFolders::LinkFolderAliases() {
  std::vector<std::string> aliases;
  for (const folders::FolderClassPtr& cls : model_.LinkFolders()) {
    if (cls) aliases.push_back(cls->FolderAlias());
  }
  return aliases;
}

Variant SessionRepairSearch::FindBySearchKey(const std::string& key, const Variant& folder) {
  const Variant resolved = conversions_.ResolveFolder(folder);
  std::optional<AutomationError> failure;
  const std::vector<Variant> found = lookup_.FindItemsByProperty(Variant::Long(links::kPR_SEARCH_KEY), Variant(key),
                                                                 resolved, true, true, false, &failure);
  // A hit wins over a recorded failure, which is rethrown only when nothing was found.
  if (!found.empty()) return found.front();
  if (failure) throw *failure;
  if (!resolved.HoldsObject()) Raise(err::ObjectNotSet, "RepairLinks", "The folder could not be resolved");
  return Variant::Nothing();
}

}  // namespace qv::session
