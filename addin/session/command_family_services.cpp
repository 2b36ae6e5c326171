/*
 * The command families' requests are carried out here against the item wrappers, the client's
 * namespace and the session's mail, link and folder services. Items and wrappers arrive as
 * Variants; where a wrapper's own methods are needed, the Variant is first resolved to the add-in
 * object behind it. Absent objects mostly come back as Nothing and absent text as an empty string,
 * so callers test the result.
 */
#include "addin/session/command_family_services.h"

#include "addin/mail/mail_editor.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/message_pump.h"
#include "addin/runtime/win_api.h"
#include "addin/controls/form_control_lookup.h"
#include "addin/links/safe_items.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::session {

bool SessionLinkToWindows::WordAsMailEditor() {
  return modQVL::WordAsMailEditor(registry_, tracer_, objects_.Application);
}

void SessionLinkToWindows::BringWindowToFront(const std::string& caption) {
  modWinAPI::BringWindowToFront(objects_, caption);
}

// GetObjectByTypeName(owner, "clsMultiPage"): the first of the item
// wrapper's controls that is a tab-page control.
Variant SessionCommandFamilies::TabPages(const Variant& itemWrapper) {
  const Variant controls = runtime::RequireAddinObject<runtime::WrapperFace>(itemWrapper).Controls();
  for (const Variant& member : Target(controls).Enumerate()) {
    // The test for an object comes before AsObject because the type name can be read only from a
    // member that holds one.
    if (member.HoldsObject() && member.AsObject()->TypeName() == "clsMultiPage") return member;
  }
  return Variant::Nothing();
}

Variant SessionCommandFamilies::ControlByName(const Variant& itemWrapper, const std::string& name) {
  return controls::GetControlByName(itemWrapper, name);
}

void SessionCommandFamilies::DoEvents(const Variant& caller) {
  modQVL::DoEvents(p_.tracer, p_.objects, p_.status, caller);
}

std::string SessionCommandFamilies::FieldText(const Variant& item, const std::string& name) {
  return p_.fields.FormFieldValue(item, name).Text();
}

void SessionCommandFamilies::WriteUserProperty(const Variant& item, const std::string& name,
                                               const std::string& value) {
  p_.fields.WriteUserProperty(item, name, Variant(value));
}

Variant SessionCommandFamilies::ItemFromID(const std::string& entryId) {
  // A failure on the way to the Quorvel folder or its StoreID leaves the store id empty, and the
  // lookup still runs with the entry id alone.
  const std::string store = ValueOr(
      [&] { return GetMember(runtime::RequireGeneral(p_.objects).QuorvelFolder(), "StoreID").Text(); }, std::string());
  return p_.itemLookup.GetItemFromID(entryId, store);
}

std::string SessionCommandFamilies::DefaultForm(const Variant& folder) {
  std::string form = stores::FolderPostingFormClass(folder);
  // The posting form has precedence; the folder's DefaultMessageClass is read only when there is
  // none.
  if (form.empty()) form = GetMember(folder, "DefaultMessageClass").Text();
  return form;
}

Variant SessionCommandFamilies::ItemWrapperOf(const Variant& item) {
  // WrapperOf needs this flag as an argument, but its value is not used afterwards.
  bool entryIdOnly = false;
  return p_.openItems.WrapperOf(item, entryIdOnly);
}

void SessionCommandFamilies::SetItemEventManager(const Variant& item, const std::string& text, bool force) {
  auto* wrapper = runtime::AsAddinObject<runtime::WrapperFace>(ItemWrapperOf(item));
  if (!wrapper) return;
  // Without force, an event manager already set is kept. If the wrapper holds "A" and "B" is
  // given, "A" stays; with force it becomes "B".
  if (force || wrapper->EventManager().empty()) wrapper->SetEventManager(text);
}

std::string SessionCommandFamilies::SmtpAddress(const Variant& contact) {
  bool save = false;
  return p_.smtp.GetSMTPAddress(links::SafeItem(p_.tracer, contact, save));
}

bool SessionCommandFamilies::ResolveRecipients(const Variant& appointment) {
  bool save = false;
  const Variant safe = links::SafeItem(p_.tracer, appointment, save);
  // False means that no safe item could be had. True means that ResolveAll was called, not that
  // each recipient was resolved, since its own answer is not passed on.
  if (!safe.HoldsObject()) return false;
  CallMember(GetMember(safe, "Recipients"), "ResolveAll");
  return true;
}

Variant SessionCommandFamilies::FolderClassByItem(const Variant& item) {
  auto folderClass = p_.folderModel.ByFolder().GetFolderClassByItem(item);
  // A null pointer is turned into Nothing, so callers can test the result with HoldsObject.
  return folderClass ? Variant(ObjectPtr(folderClass)) : Variant::Nothing();
}

std::string SessionCommandFamilies::FirstLinkedEntryID(const Variant& item) {
  const std::vector<std::string> linked = p_.linkRecords.LinkedEntryIDs(item);
  // Calling front on an empty vector is undefined, so an item without links has to be caught
  // first.
  return linked.empty() ? std::string() : linked.front();
}

Variant SessionCommandFamilies::NamespaceItem(const std::string& entryId, const std::string& storeId) {
  const Variant ns = CallMember(p_.objects.Application, "GetNamespace", {Variant("MAPI")});
  // Both ids go straight to the client's namespace, whereas ItemFromID uses the session's lookup
  // and supplies the store id itself. Errors are not caught here.
  return CallMember(ns, "GetItemFromID", {Variant(entryId), Variant(storeId)});
}

void SessionCommandFamilies::CreateAssociationItem(const Variant& associating, const Variant& associated,
                                                   const Variant& associationItem, bool save) {
  inspectors::AssociationItemRequest request;
  request.associating = associating;
  request.associated = associated;
  request.existing = associationItem;
  request.saveAssociation = save;
  p_.associationItems.CreateAssociationItem(request);
}

void SessionCommandFamilies::LinksChanged(const Variant& wrapper, const Variant& item) {
  // The handler receives the wrapper and the rebuild receives the item, so the caller must pass
  // two arguments that belong together.
  p_.propertyChange.CommonPropertyChangeEventHandler("Links", wrapper, Variant::Nothing());
  p_.linkFields.UpdateQvLinks(item, false, false);
}

void SessionCommandFamilies::SetWindowTopMost(const std::string& caption) { modWinAPI::SetWindowTopMost(caption); }

}  // namespace qv::session
