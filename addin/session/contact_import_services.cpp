/*
 * Carries out the import's steps that need guards or several services: finding folders and earlier
 * copies, marking and synchronising a copy, linking it to the current user and showing progress.
 * Missing folders, classes and values become empty text or Nothing.
 */
#include "addin/session/contact_import_services.h"

#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::session {

namespace {

// PR_SEARCH_KEY in decimal, the key field of the search for an earlier copy.
constexpr const char* kImportSearchKeyField = "806027522";
// PR_COMPANY_NAME in decimal.
constexpr const char* kImportCompanyName = "974520350";

// Null, Empty and objects give empty text, and so does a value whose conversion fails. Only the
// conversion is guarded; a failure while reading the value happens in the caller.
std::string ImportServiceText(const Variant& v) {
  if (v.IsNull() || v.IsEmpty() || v.IsObject()) return {};
  return ValueOr([&] { return v.ToString(); }, std::string());
}

}  // namespace

// Accepts Nothing, which LinkToUser relies on when a copy's Parent cannot be read.
std::string SessionContactImportServices::AliasOfFolder(const Variant& folder) {
  return folder.HoldsObject() ? p_.model.GetAliasByFolder(folder) : std::string();
}

bool SessionContactImportServices::FolderClassExists(const std::string& alias) {
  return p_.model.Directory().GetFolderClassByAlias(alias) != nullptr;
}

std::string SessionContactImportServices::FolderItemName(const std::string& alias) {
  const auto folderClass = p_.model.Directory().GetFolderClassByAlias(alias);
  return folderClass ? folderClass->FolderItem() : std::string();
}

// Reads from the contact itself when there is no safe item.
std::string SessionContactImportServices::Email1Address(const Variant& contact) {
  bool save = false;
  const Variant safe = p_.identity.SafeItem(contact, save);
  return ImportServiceText(GetMember(safe.HoldsObject() ? safe : contact, "Email1Address"));
}

std::string SessionContactImportServices::FieldText(const Variant& item, const std::string& name) {
  return ImportServiceText(p_.fields.FormFieldValue(item, name, true));
}

// Without a key or a folder no search is run.
Variant SessionContactImportServices::FindBySearchKey(const std::string& searchKey, const Variant& folder) {
  if (searchKey.empty() || !folder.HoldsObject()) return Variant::Nothing();
  return p_.keyFields.FindMessageByKeyField(kImportSearchKeyField, searchKey, folder, true, false);
}

// Both properties are written before Save so that they are stored with the copy. A key of AB12
// gives qvSearchKey AB12 and qvLinks AB12; with the semicolon ending the entry. The icon is reset
// after saving.
void SessionContactImportServices::MarkCopy(const Variant& copy) {
  const std::string key = p_.identity.SearchKey(copy);
  p_.fields.WriteUserProperty(copy, "qvSearchKey", Variant(key), 1);
  p_.fields.WriteUserProperty(copy, "qvLinks", Variant(key + ";"), 1);
  CallMember(copy, "Save");
  p_.syncNeighbours.ResetIconIndex(copy);
}

void SessionContactImportServices::Synchronize(const Variant& copy) {
  const std::vector<Variant> contacts{copy};
  bool reset = false;
  p_.sync.SynchronizeContacts(&contacts, reset);
}

// Links only if the folder has an alias, that alias has a class under Users, the parameter is true
// and there is a current user. For the alias Contacts the parameter is Link Users to {Contacts}; a
// missing or unreadable value counts as false.
void SessionContactImportServices::LinkToUser(const Variant& copy) {
  const std::string alias = AliasOfFolder(ValueOr([&] { return GetMember(copy, "Parent"); }, Variant::Nothing()));
  if (alias.empty() || !p_.model.Directory().GetFolderClassByAlias(alias, "Users")) return;
  const Variant wanted = p_.parameters.GetParameter("Link Users to {" + alias + "}", Variant(false));
  if (!ValueOr([&] { return wanted.ToBool(); }, false)) return;
  const Variant user = p_.users.GetCurrentUser(true);
  if (!user.HoldsObject()) return;
  ShowStatus("Creating Association to User {" + ImportServiceText(GetMember(user, "FullName")) + "}...", count_,
             false);
  // Lets the new status line be painted before the association is made.
  DoEvents();
  inspectors::AssociationItemRequest request;
  request.associating = copy;
  request.associated = user;
  p_.associations.CreateAssociationItem(request);
}

std::string SessionContactImportServices::CompanyName(const Variant& copy) {
  return ImportServiceText(p_.fields.MAPIFieldValue(copy, kImportCompanyName));
}

// The first call sets the total, caption and cancel button; later calls ignore the count. Empty
// text keeps the line already shown.
void SessionContactImportServices::ShowStatus(const std::string& text, long count, bool first) {
  if (first) {
    count_ = count;
    p_.status.SetCaption(p_.translator.Translate("Quorvel"));
    p_.status.SetProgress(0, static_cast<int>(count));
    p_.cancel.ShowCancel();
  }
  if (!text.empty()) p_.status.SetStatusLine(p_.translator.Translate(text));
  p_.status.ShowModeless();
}

// Translates the text here, so callers pass it untranslated.
std::int32_t SessionContactImportServices::Ask(const std::string& text, std::int32_t buttons) {
  return runtime::ShowMessage(p_.boxes, p_.translator.Translate(text), buttons);
}

}  // namespace qv::session
