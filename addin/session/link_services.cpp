#include "addin/session/link_services.h"

#include "platform/automation/error.h"
#include "platform/automation/object.h"

namespace qv::session {

Variant SessionKeyFieldFolders::FolderClassByAlias(const std::string& alias) {
  folders::FolderClassPtr folderClass = model_.Directory().GetFolderClassByAlias(alias);
  return folderClass ? Variant(ObjectPtr(folderClass)) : Variant::Nothing();
}

bool LinkFieldsRebuildNotBuilt::UpdateQvLinks(const Variant&, bool, bool) {
  Raise(err::ObjectNotSet, "modQuorvel", "The links' rebuild of an item's link fields (UpdateQvLinks) is not built yet");
}

SessionLinks::SessionLinks(const LinkSessionParts& p)
    : folders(p.folderModel, p.folderHelpers),
      entryIds(p.conversion),
      pump(p.tracer, p.objects, p.status),
      records({p.fields, p.identity, p.objects, p.events, p.tracer}),
      keyFields({folders, p.folderAliases, entryIds, p.fieldWriters, p.fields, p.identity, p.boxes, p.tracer}),
      linking({records, keyFields, entryIds, p.openItems, pump, p.tracer}),
      members(linking, records, p.state),
      primaryFolders(p.folderModel),
      primarySearch(p.objects),
      primary({p.fields, p.store, records, linking, p.state, primaryFolders, primarySearch, p.prefix, p.tracer}),
      primaryMembers(primary),
      commands({records, rebuild, p.boxes, p.tracer}) {}

}  // namespace qv::session
