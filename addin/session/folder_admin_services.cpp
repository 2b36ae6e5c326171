/*
 * Gathers what the administration commands need from the live session before handing over: the
 * explorer's selection for publishing, and the folders whose ownership is to be checked.
 */
#include "addin/session/folder_admin_services.h"

#include <vector>

#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::session {

void SessionFolderAdmin::PublishForms(const std::string& target) {
  // A failed read, for instance with no explorer open, becomes Nothing and publishing is still
  // called.
  const Variant selection = ValueOr(
      [&] { return GetMember(CallMember(n_.objects.Application, "ActiveExplorer"), "Selection"); },
      Variant::Nothing());
  n_.publishing.PublishForms(selection, target, false);
}

std::optional<std::string> SessionFolderAdmin::OwnerRefusal() {
  std::vector<Variant> changed;
  changed.push_back(ValueOr([&] { return n_.root.QuorvelFolder(); }, Variant::Nothing()));
  for (const folders::FolderClassPtr& cls : n_.model.Folders().Classes()) {
    if (!cls) continue;
    // An unreadable folder enters the list as Nothing, so one failure does not end the collection.
    changed.push_back(ValueOr([&] { return cls->Folder(); }, Variant::Nothing()));
  }
  const Variant notOwned = n_.owners.FirstNotOwned(changed);
  // No folder found means no refusal: nullopt lets the command go on.
  if (!notOwned.HoldsObject()) return std::nullopt;
  return folders::NotOwnerMessage(folders::OwnerCheckFolderName(notOwned));
}

}  // namespace qv::session
