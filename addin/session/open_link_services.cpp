/*
 * Carries out the parts of opening, adding and removing links that need more than one step:
 * reading the links box, finding tab pages, fetching linked items, searching by key and deleting.
 * Callers get three kinds of answer, which must stay distinct: an empty optional or Nothing when
 * the thing is not there to be read, a fetched link that carries the store's own failure, and a
 * raised error when a delete cannot go ahead.
 */
#include "addin/session/open_link_services.h"

#include "addin/commandbars/command_bar_combo.h"
#include "addin/controls/form_control_lookup.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/message_pump.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::session {

// No value means that the window has no "Links" control or that its wrapper is not a combo box. A
// box without a list of entries still gives a state, with entries left empty.
std::optional<commands::LinksBoxState> SessionOpenLinks::LinksBox(const Variant& owner) {
  const Variant controls = runtime::RequireAddinObject<runtime::WrapperFace>(owner).Controls();
  const Variant wrapper = controls::GetControlClassByTagAndType(controls, "Links", "");
  if (!wrapper.HoldsObject()) return std::nullopt;
  auto combo = std::dynamic_pointer_cast<modCommandBar::CommandBarComboWrapper>(wrapper.AsObject());
  if (!combo) return std::nullopt;
  commands::LinksBoxState box;
  box.combo = combo->ClassItem();
  box.listIndex = GetMember(box.combo, "ListIndex").ToLong();
  // Unreadable text becomes an empty string, whereas a failing ListIndex just above raises to the
  // caller.
  box.text = ValueOr([&] { return GetMember(box.combo, "Text").Text(); }, std::string());
  const Variant entries = combo->Tag();
  if (entries.HoldsObject()) {
    for (const Variant& entry : Target(entries).Enumerate()) box.entries.push_back(entry.Text());
  }
  return box;
}

// GetObjectByTypeName(owner, "clsMultiPage").
Variant SessionOpenLinks::TabPages(const Variant& owner) {
  const Variant controls = runtime::RequireAddinObject<runtime::WrapperFace>(owner).Controls();
  for (const Variant& member : Target(controls).Enumerate()) {
    if (member.HoldsObject() && member.AsObject()->TypeName() == "clsMultiPage") return member;
  }
  return Variant::Nothing();
}

Variant SessionOpenLinks::ControlByName(const Variant& owner, const std::string& name) {
  return controls::GetControlByName(owner, name);
}

Variant SessionOpenLinks::FolderClassByItem(const Variant& item) {
  auto folderClass = p_.folderModel.ByFolder().GetFolderClassByItem(item);
  return folderClass ? Variant(ObjectPtr(folderClass)) : Variant::Nothing();
}

void SessionOpenLinks::DoEvents(const Variant& caller) { modQVL::DoEvents(p_.tracer, p_.objects, p_.status, caller); }

// Only the store's own answer that it holds no such item makes a link gone:
// a store that did not answer, or a root whose store cannot be read, leaves
// the question open.
commands::FetchedLink SessionOpenLinks::FetchLink(const std::string& entryId) {
  // An empty ID is never put to the store; the default FetchedLink is returned, the same answer as
  // for a root whose store cannot be read.
  if (entryId.empty()) return {};
  std::string store;
  if (!Try([&] { store = GetMember(runtime::RequireGeneral(p_.objects).QuorvelFolder(), "StoreID").Text(); })) {
    return {};
  }
  Variant item = Variant::Nothing();
  // The error is caught as a value, not swallowed, because FetchedLinkOf needs it beside the item
  // to tell a missing item from a store that did not answer. A failing GetNamespace is caught in
  // the same way.
  const auto failure = CaughtError([&] {
    const Variant ns = CallMember(p_.objects.Application, "GetNamespace", {Variant("MAPI")});
    item = CallMember(ns, "GetItemFromID", {Variant(entryId), Variant(store)});
  });
  return commands::FetchedLinkOf(item, failure);
}

std::optional<Variant> SessionOpenLinks::FindBySearchKey(const Variant& folder, const std::string& key) {
  // The key search keeps its failures to itself: a folder that cannot be
  // read is no folder searched.
  if (!Try([&] { (void)GetMember(GetMember(folder, "Items"), "Count").ToLong(); })) return std::nullopt;
  // From here on the folder has proved readable, so whatever the search returns is passed on as a
  // real answer, unlike the empty optional above, which means no search took place.
  return p_.search.FindMessageByKeyField(stores::kKeySearchKey, key, folder, true, false);
}

void SessionOpenLinks::DeletePermanently(const Variant& item) {
  std::string storeId;
  // Outlook's own Delete moves an item to Deleted Items, so the delete is made on the underlying
  // MAPI message. The store ID the conversion asks for is not used afterwards.
  const Variant message = p_.conversions.OutlookItem2MAPIMessage(item, storeId);
  // Raising here keeps a failed conversion from passing for a completed delete.
  if (!message.HoldsObject()) Raise(err::ObjectRequired, "DeletePermanently", "The item's message cannot be opened.");
  CallMember(message, "Delete");
}

Variant SessionOpenLinks::CreateAssociationItem(const Variant& associating, const Variant& associated) {
  inspectors::AssociationItemRequest request;
  request.associating = associating;
  request.associated = associated;
  return p_.associationItems.CreateAssociationItem(request);
}

}  // namespace qv::session
