/*
 * Keeps two lists for a root folder, the recent items and the address cache, as XML in a property
 * of a hidden message in the personal folder. The message is found by its subject, the root's
 * EntryID, so different roots have separate lists. Reading gives flags for the message and the
 * property beside the text; storing makes the message when the search finds none, then overwrites
 * the property. The sources supply the capacity, aliases and texts for the recent items, and the
 * refill shows that list in the first explorer's combo box.
 */
#include "addin/session/recent_items_services.h"

#include "addin/controls/form_control_lookup.h"
#include "addin/folders/folder_directory.h"
#include "addin/session/cls_explorer.h"
#include "addin/stores/cls_cdo.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::session {

namespace {

constexpr const char* kRecentPersonalAlias = "Quorvel Personal";
constexpr const char* kRecentProperty = "RecentFiles";
constexpr const char* kRecentMessageClass = "IPM.Quorvel.RecentFiles";
// The subject tag (PR_SUBJECT) in decimal, as the key-field search takes it.
constexpr const char* kRecentSubjectTag = "3604510";
constexpr std::int32_t kRecentTextField = 8;

// Writes `xml` into `property` of the folder set's own hidden message in
// the personal folder (subject: the root's EntryID), made first when
// `message` is none: the recent list and the address cache each keep one.
void WriteRootListMessage(const runtime::SessionObjects& objects, modQVL::ExecutionLog& tracer, const Variant& folder,
                          Variant message, const std::string& rootId, const char* messageClass, const char* property,
                          const std::string& xml) {
  // A found message is reused whatever its class. If the recent list was stored first, the cache's
  // search by the same subject can return that message, and CacheFiles is then written beside
  // RecentFiles in it.
  if (!message.HoldsObject()) {
    const Variant cdo = stores::CdoSession(objects);
    if (!cdo.HoldsObject()) Raise(err::ObjectNotSet, "Quorvel", "The store session is not logged on");
    // The folder is opened again by its IDs in the CDO session, because HiddenMessages is a member
    // of CDO folders.
    const Variant cdoFolder =
        CallMember(cdo, "GetFolder", {GetMember(folder, "EntryID"), GetMember(folder, "StoreID")});
    message = CallMember(GetMember(cdoFolder, "HiddenMessages"), "Add",
                         {Variant(rootId), Variant(), Variant(std::string(messageClass))});
    // Saves the new message before the property is written to it; the Update after the write saves
    // the property.
    CallMember(message, "Update");
  }
  modQVL::WriteMapiField(tracer, message, property, Variant(xml), kRecentTextField);
  CallMember(message, "Update");
}

}  // namespace

std::int32_t SessionRecentItemsSources::Capacity() {
  const Variant value = p_.loaded.Value("Recent Items");
  // An empty value means 10 entries; a stored 0 is not empty and gives 0.
  return value.IsEmpty() ? 10 : static_cast<std::int32_t>(value.ToLong());
}

std::string SessionRecentItemsSources::AccountsAlias() {
  // "Companies" wins when the folder set has that class; otherwise "Accounts" is given without
  // checking that it exists.
  return p_.model.FolderClassByKey("Companies") ? "Companies" : "Accounts";
}

std::string SessionRecentItemsSources::DisplayField(const std::string& alias) {
  folders::FolderClassPtr folderClass = p_.model.Directory().GetFolderClassByAlias(alias);
  // An unknown alias gives an empty field name rather than an error.
  return folderClass ? folderClass->DefaultField() : std::string();
}

std::string SessionRecentItemsSources::FieldText(const Variant& item, const std::string& field) {
  return p_.fields.FormFieldValue(item, field, true).ToString();
}

std::string SessionRecentItemsSources::MessageSubject(const Variant& item) {
  // The tag 3604510 is hex 0037001E: property 0037 with the string type 001E.
  return p_.fields.MAPIFieldValue(item, kRecentSubjectTag).ToString();
}

std::string SessionRecentItemsSources::UsersAlias() {
  // Empty when the loaded aliases lack "Users"; no default name is put in.
  return p_.loaded.SystemFolderAliases.Contains("Users") ? p_.loaded.SystemFolderAliases.Alias("Users") : "";
}

Date SessionRecentItemsSources::Now() { return vb::Now(); }

bool SessionRecentItemsStorage::PersonalFolderKnown() {
  return p_.model.Directory().GetFolderClassByAlias(kRecentPersonalAlias) != nullptr;
}

Variant SessionRecentItemsStorage::PersonalFolder() { return p_.model.GetFolderByAlias(kRecentPersonalAlias); }

std::string SessionRecentItemsStorage::RootEntryID() {
  const Variant root = p_.root.QuorvelFolder();
  // Without a root there is no subject to search or store by, so both reading and storing stop
  // here.
  if (!root.HoldsObject()) Raise(err::ObjectNotSet, "clsGeneral", "No root folder is in use");
  return GetMember(root, "EntryID").ToString();
}

Variant SessionRecentItemsStorage::FindMessage(const Variant& folder, const std::string& rootId) {
  return p_.search.FindMessageByKeyField(kRecentSubjectTag, rootId, folder, false, true);
}

modQVL::RecentItemsStorage::Stored SessionRecentItemsStorage::ReadStoredList() {
  Stored stored;
  const Variant message = FindMessage(PersonalFolder(), RootEntryID());
  if (!message.HoldsObject()) return stored;
  stored.message = true;
  // The address cache keeps its table in a message found the same way: the
  // property tells, not the message class.
  stored.hasList = p_.fields.MAPIFieldExists(message, kRecentProperty);
  // Read only when the property exists; a message that holds just the cache gives message true and
  // hasList false.
  if (stored.hasList) stored.xml = p_.fields.MAPIFieldValue(message, kRecentProperty).ToString();
  return stored;
}

void SessionRecentItemsStorage::StoreList(const std::string& xml) {
  const Variant folder = PersonalFolder();
  // Checked before the search, since a new message needs a folder to go in.
  if (!folder.HoldsObject()) Raise(err::ObjectNotSet, kRecentPersonalAlias, "The personal folder is not there");
  const std::string rootId = RootEntryID();
  WriteRootListMessage(p_.objects, p_.tracer, folder, FindMessage(folder, rootId), rootId, kRecentMessageClass,
                       kRecentProperty, xml);
}

namespace {

constexpr const char* kCacheProperty = "CacheFiles";
constexpr const char* kCacheMessageClass = "IPM.Quorvel.CacheFiles";

}  // namespace

bool SessionAddressCacheStorage::PersonalFolderKnown() {
  return p_.model.Directory().GetFolderClassByAlias(kRecentPersonalAlias) != nullptr;
}

mail::AddressCacheStorage::Stored SessionAddressCacheStorage::ReadStoredCache() {
  Stored stored;
  const Variant root = p_.root.QuorvelFolder();
  if (!root.HoldsObject()) Raise(err::ObjectNotSet, "clsGeneral", "No root folder is in use");
  // The subject is the one the recent list uses too, so the message found may hold only that list;
  // hasCache is then false although message is true.
  const Variant message = p_.search.FindMessageByKeyField(
      kRecentSubjectTag, GetMember(root, "EntryID").ToString(), p_.model.GetFolderByAlias(kRecentPersonalAlias),
      false, true);
  if (!message.HoldsObject()) return stored;
  stored.message = true;
  stored.hasCache = p_.fields.MAPIFieldExists(message, kCacheProperty);
  if (stored.hasCache) stored.xml = p_.fields.MAPIFieldValue(message, kCacheProperty).ToString();
  return stored;
}

void SessionAddressCacheStorage::StoreCache(const std::string& xml) {
  const Variant folder = p_.model.GetFolderByAlias(kRecentPersonalAlias);
  if (!folder.HoldsObject()) Raise(err::ObjectNotSet, kRecentPersonalAlias, "The personal folder is not there");
  const Variant root = p_.root.QuorvelFolder();
  if (!root.HoldsObject()) Raise(err::ObjectNotSet, "clsGeneral", "No root folder is in use");
  const std::string rootId = GetMember(root, "EntryID").ToString();
  WriteRootListMessage(p_.objects, p_.tracer, folder,
                       p_.search.FindMessageByKeyField(kRecentSubjectTag, rootId, folder, false, true), rootId,
                       kCacheMessageClass, kCacheProperty, xml);
}

void SessionRootLists::RefillRecentCombo() {
  if (!shell_.ExplorerListExists()) return;
  // The list counts from 1, so a Count below 1 means there is no first explorer to ask for.
  if (GetMember(shell_.ExplorerList, "Count").ToLong() < 1) return;
  const Variant first = CallMember(shell_.ExplorerList, "Item", {Variant::Long(1)});
  const Variant combo = controls::GetControlByTypeAndTag(GetMember(first, "Controls"), "clsCommandBarComboBox",
                                                         "Recent", shell_.FieldPrefix);
  if (!combo.HoldsObject()) return;
  // A failed Clear is passed over, so the combo is still filled.
  Try([&] { CallMember(combo, "Clear"); });
  list_.FillList(combo, list_.RecentRecordset(), "");
}

}  // namespace qv::session
