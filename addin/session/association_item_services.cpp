/*
 * Connects the links' association items to the session: small adapters turn folder, store, control
 * and settings questions into calls on the session's services, and one constructor joins them to
 * the link lists, the link-field rebuild and the item creation. The adapters hold references only,
 * so the services passed in must outlive them. Folder classes travel as Variants, with Nothing for
 * a folder that has none.
 */
#include "addin/session/association_item_services.h"

#include "addin/controls/form_control_lookup.h"
#include "addin/controls/form_page_lookup.h"
#include "addin/folders/folder_directory.h"
#include "addin/folders/folder_lookups.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::session {

namespace {

// Shared by both folder class lookups, so that a missing class looks the same whether it was asked
// for by folder or by item.
Variant AssocItemsClass(const folders::FolderClassPtr& cls) {
  return cls ? Variant(ObjectPtr(cls)) : Variant::Nothing();
}

}  // namespace

std::string SessionAssociationItemFolders::FolderAliasByItem(const Variant& item) {
  return model_.ByFolder().GetFolderAliasByItem(item);
}

Variant SessionAssociationItemFolders::FolderByAlias(const std::string& first, const std::string& second) {
  return model_.Directory().GetFolderByAlias(first, second);
}

Variant SessionAssociationItemFolders::FolderClassByFolder(const Variant& folder) {
  return AssocItemsClass(model_.ByFolder().GetFolderClassByFolder(folder, false));
}

Variant SessionAssociationItemFolders::FolderClassByItem(const Variant& item) {
  return AssocItemsClass(model_.ByFolder().GetFolderClassByItem(item));
}

std::string SessionAssociationItemFolders::AliasByFolder(const Variant& folder) {
  return model_.ByFolder().GetAliasByFolder(folder);
}

bool SessionAssociationItemFolders::IsChildOfSystemRoot(const Variant& folderOrItem) {
  return helpers_.IsChildOfSystemRoot(folderOrItem);
}

bool SessionAssociationItemFolders::MessageCanCreate(const Variant& folder) {
  return rights_.MessageCanCreate(folder);
}

Variant SessionAssociationStoreFolders::ResolveFolder(const Variant& folder) {
  return folders_.cached.ResolveFolder(folder);
}

// Works from the folder argument alone and does not use the store session's folders, unlike
// ResolveFolder.
std::string SessionAssociationStoreFolders::PostingFormClass(const Variant& folder) {
  return stores::FolderPostingFormClass(folder);
}

Variant SessionAssociationWindowControls::GetControlByName(const Variant& item, const std::string& name) {
  return controls::client::GetControlByName(boxes_, item, name);
}

Variant SessionAssociationWindowControls::GetControlByTag(const Variant& item, const std::string& tag, bool useLike) {
  return controls::client::GetControlByTag(boxes_, item, tag, useLike);
}

// Searches the controls the caller passes in, so unlike the two lookups above it needs neither an
// item nor the message boxes.
Variant SessionAssociationWindowControls::GetControlClassByTagAndType(const Variant& controls, const std::string& tag,
                                                                      const std::string& type) {
  return controls::GetControlClassByTagAndType(controls, tag, type);
}

bool SessionAssociationSettings::AllowDuplicateAssociations() {
  // The parameter's default holds until the parameters are loaded.
  const Variant value = loaded_.Value("Allow Duplicate Associations");
  // An Empty value means yes and Flag is not asked. Once a value is present Flag decides, so a
  // flag loaded as false gives false.
  return value.IsEmpty() || loaded_.Flag("Allow Duplicate Associations");
}

std::string SessionAssociationSettings::AccountsAlias() { return values_.AccountsAlias; }

bool SessionAssociationSettings::LogFieldChanges() { return loaded_.Flag("Log Field Changes"); }

std::string SessionAssociationSettings::ClientVersion() {
  // Stays an empty string if reading the property does not complete, so callers must accept an
  // empty version.
  std::string version;
  Try([&] { version = GetMember(objects_.Application, "Version").ToString(); });
  return version;
}

// Members are built in the order the struct declares them, which must keep each one after those it
// uses: listFolders needs folders and settings, linkFields needs linkLists, and creation comes
// after linkFields. listFolders is passed twice to linkLists because it implements two interfaces,
// LinkListFolders and ItemFolderAliases. It also keeps references to its sibling members, so a
// copied struct would still point into the original.
SessionAssociationItems::SessionAssociationItems(const AssociationItemSessionParts& p)
    : folders(p.folderModel, p.folderRights, p.folderHelpers),
      stores(p.storeFolders),
      defaultsProcedure({p.aliases, p.folderClasses, p.fieldCopying, p.pump, p.boxes, p.tracer}),
      defaults(defaultsProcedure),
      messages(p.itemCreation),
      controls(p.boxes),
      settings(p.loaded, p.folderValues, p.objects),
      listFolders(folders, settings),
      linkLists({p.records, p.lookup, p.fields, p.identity, p.entryIds, p.aliases, listFolders, listFolders, messages,
                 p.pump, p.tracer}),
      linkListMembers(linkLists, p.records),
      linkFields({linkLists, p.fields, p.identity, messages, p.openItems, p.pump, p.save, p.prefix, p.tracer}),
      creation({folders, p.folderClasses, stores, defaults, messages, controls, linkFields, p.attributes, settings,
                p.records, p.linking, p.entryIds, p.ancestry, p.fieldLists, p.history, p.openItems, p.fields,
                p.identity, p.boxes, p.state, p.tracer}) {}

}  // namespace qv::session
