/*
 * Questions from the command bars are turned into late-bound calls on the client's Application
 * object, or into calls on the session's field, folder, parameter and pick-list services. Most
 * bodies are short translations that decide what a missing window, folder or value means to the
 * bar that asked. NamedViews is the one with memory: it keeps the view names of each folder under
 * the stamp of the folder's store and reads them again once that stamp differs.
 */
#include "addin/session/command_bar_services.h"

#include <memory>

#include "addin/mail/mail_editor.h"
#include "addin/runtime/not_built.h"
#include "addin/runtime/word_forms.h"
#include "addin/session/explorer_session_services.h"
#include "addin/stores/cls_cdo.h"
#include "platform/automation/error.h"
#include "platform/automation/progid.h"
#include "platform/automation/events.h"
#include "platform/automation/try.h"
#include "platform/office/control.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/store.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/views.h"

namespace qv::session {

std::int32_t SessionComboChoiceSources::ExplorerCount() {
  return static_cast<std::int32_t>(GetMember(GetMember(p_.objects.Application, "Explorers"), "Count").ToLong());
}

Variant SessionComboChoiceSources::ActiveInspectorItem() {
  // With no item window open there is no object to ask for CurrentItem, so the window is tested
  // first and Nothing is returned.
  Variant window = GetMember(p_.objects.Application, "ActiveInspector");
  return window.HoldsObject() ? GetMember(window, "CurrentItem") : Variant::Nothing();
}

void SessionComboChoiceSources::WriteTextProperty(const Variant& item, const std::string& name,
                                                  const std::string& text) {
  p_.fields.WriteUserProperty(item, name, Variant(text), 1);
}

bool SessionComboChoiceSources::HasUserProperty(const Variant& item, const std::string& name) {
  return modQVL::FormFieldExists(p_.tracer, item, name);
}

std::string SessionComboChoiceSources::FieldText(const Variant& item, const std::string& name) {
  return p_.fields.FormFieldValue(item, name).ToString();
}

void SessionComboChoiceSources::CreateAssociationItem(const Variant& associating, const Variant& associated) {
  inspectors::AssociationItemRequest request;
  request.associating = associating;
  request.associated = associated;
  p_.associations.CreateAssociationItem(request);
}

Variant SessionViewsComboSources::FolderToRead(const Variant& folder) {
  // The public folder replaces the given one only when all the tests pass: it is a cached public
  // folder, there is a CDO session, that session is online, and the folder is not synchronized.
  // Offline, for instance, the given folder comes back unchanged. The test of cdo must stay ahead
  // of OnLine, which is called through it.
  const auto cdo = stores::CdoOf(objects_);
  if (classes_.IsCachedPublicFolder(folder) && cdo && cdo->OnLine() && !classes_.IsFolderSynchronized(folder)) {
    return folders_.cached.GetPublicFolder(folder);
  }
  return folder;
}

Variant SessionViewsComboSources::HiddenItems(const Variant& folder) {
  Variant safe(CreateObject("Redemption.MAPIFolder"));
  // The Redemption object is created empty, so the folder has to be assigned to Item before
  // HiddenItems can be read from it.
  LetMember(safe, "Item", folder);
  return GetMember(safe, "HiddenItems");
}

std::optional<std::vector<std::string>> SessionViewsComboSources::NamedViews(const Variant& folder) {
  const auto client = outlook::AsFolder(folder);
  // No value means that this is not a client folder with a stored folder behind it; an empty list
  // means that it is one and has no saved views.
  if (!client || !client->Folder()) return std::nullopt;
  const mapi::FolderPtr& stored = client->Folder();
  // The stamp is taken before the views are read. A change that arrives during the reading then
  // leaves the older stamp on the kept names, and the next call reads them again.
  const mapi::Store::ContentsStamp stamp = stored->GetStore()->Stamp();
  const auto key = std::make_pair(stored->GetStore().get(), stored->Id());
  if (const auto kept = keptViews_.find(key); kept != keptViews_.end() && kept->second.stamp == stamp) {
    return kept->second.names;
  }
  KeptViews read{stamp, {}};
  // The folder's own (saved) views, as the client's Views lists them.
  for (const auto& view : outlook::Views(client->SessionWeak(), stored).List()) {
    if (!view.standard) read.names.push_back(view.name);
  }
  // The names are copied out before the record is moved into the map, since a moved-from record
  // can no longer be relied on for the result.
  std::vector<std::string> names = read.names;
  // An outdated entry under the same key has to be overwritten here; a plain insert would leave
  // the old stamp and names in place.
  keptViews_.insert_or_assign(key, std::move(read));
  return names;
}

Variant SessionFaceSources::ActiveExplorerBars() {
  Variant explorer = GetMember(objects_.Application, "ActiveExplorer");
  return explorer.HoldsObject() ? GetMember(explorer, "CommandBars") : Variant::Nothing();
}

bool SessionFaceSources::IsDefaultFolder(const Variant& folder, std::int32_t which) {
  Variant ns = CallMember(objects_.Application, "GetNamespace", {Variant("MAPI")});
  Variant own = CallMember(ns, "GetDefaultFolder", {Variant::Long(which)});
  // A client folder tells its EntryID itself; anything else through the
  // store session.
  auto idOf = [this](const Variant& object) {
    // A failed read of EntryID counts as an empty id, which sends the object on to the store
    // conversion instead of ending the comparison.
    std::string id = ValueOr([&] { return GetMember(object, "EntryID").ToString(); }, std::string());
    return id.empty() ? conversion_.SafeEntryID(object) : id;
  };
  const std::string id = idOf(folder);
  // Two objects without an id would compare equal as empty texts, so an empty id is ruled out
  // first.
  return !id.empty() && id == idOf(own);
}

bool SessionItemBarSources::ImportContactItems() {
  const Variant value = loaded_.Value("Import Contact Items into Quorvel");
  // An absent parameter means yes, so importing stops only when the parameter is present and
  // converts to false.
  return value.IsEmpty() ? true : value.ToBool();
}

bool SessionItemBarSources::InUsersContacts(const Variant& item) {
  constexpr std::int32_t kUsersContacts = 10;
  Variant ns = CallMember(objects_.Application, "GetNamespace", {Variant("MAPI")});
  const std::string own = GetMember(CallMember(ns, "GetDefaultFolder", {Variant::Long(kUsersContacts)}), "EntryID").ToString();
  return !own.empty() && GetMember(GetMember(item, "Parent"), "EntryID").ToString() == own;
}

std::string SessionItemBarSources::ClientVersion() { return GetMember(objects_.Application, "Version").ToString(); }

bool SessionItemBarSources::WordAsMailEditor() {
  return modQVL::WordAsMailEditor(registry_, tracer_, objects_.Application);
}

Variant SessionItemBarSources::ActiveInspectorBars() {
  return GetMember(GetMember(objects_.Application, "ActiveInspector"), "CommandBars");
}

std::vector<Variant> SessionLinksBarSources::LinkFolderClasses() {
  std::vector<Variant> classes;
  for (const auto& folderClass : model_.LinkFolders()) {
    if (folderClass) classes.push_back(Variant(ObjectPtr(folderClass)));
  }
  return classes;
}

std::string SessionLinksBarSources::Singular(const std::string& text) { return modQVL::Singular(tracer_, boxes_, text); }

bool SessionLinksBarSources::EmailFolderExists() {
  // The alias is asked for only once the table is known to contain the key; without "E-mail" in it
  // the folder directory is not consulted.
  if (!loaded_.SystemFolderAliases.Contains("E-mail")) return false;
  return model_.Directory().GetFolderByAlias(loaded_.SystemFolderAliases.Alias("E-mail")).HoldsObject();
}

std::string SessionActivityBarSources::LoadedValue(const std::string& name, const std::string& fallback) {
  const Variant value = loaded_.Value(name);
  // The fallback stands in only for an Empty value, so a parameter that was loaded with other
  // content wins over it.
  return value.IsEmpty() ? fallback : value.ToString();
}

void SessionActivityBarSources::LoadUnsortedPickList(const Variant& combo, const std::string& name) {
  Variant box = combo;
  pickLists_.LoadFromItem(box, name, false, std::string());
}

bool SessionActivityBarSources::FieldFlag(const Variant& item, const std::string& name) {
  const Variant value = fields_.MAPIFieldValue(item, name);
  return !value.IsEmpty() && value.ToBool();
}

void SessionActivityBarSources::EnsureUserProperty(const Variant& item, const std::string& name, std::int32_t type) {
  // The field test runs first, and a true answer ends the method, so Add is not called for a
  // property already reported as present.
  if (modQVL::FormFieldExists(tracer_, item, name, type, true)) return;
  CallMember(GetMember(item, "UserProperties"), "Add", {Variant(name), Variant::Long(type)});
}

}  // namespace qv::session
