/*
 * Performs the single steps of an import on folders and items: finding and adding items, reading
 * and writing their fields, resetting the icon, saving and linking. Items are reached through
 * late-bound member calls, while key searches, field reads and links go to the session's own
 * parts. Text reads give an empty string for a missing value, and PutProperty tells failure by
 * false; the other steps mostly let an error through to the caller. Folder classes are handed out
 * as raw pointers that held_ keeps alive.
 */
#include "addin/session/import_step_services.h"

#include <optional>

#include "addin/links/client_contact_linking.h"
#include "addin/runtime/word_forms.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/mapi/message.h"
#include "platform/outlook/item.h"
#include "platform/redemption/mapiutils.h"

namespace qv::session {

namespace {

// The low half of the tag, 0x0003, is MAPI's type for a 32-bit integer, which is why the value is
// written as a Long.
constexpr std::int32_t kImportIconIndex = 0x10800003;  // PR_ICON_INDEX

// Null, empty, an object and a value that cannot be converted all give an empty string, so callers
// cannot tell them apart.
std::string ImportFieldText(const Variant& v) {
  if (v.IsNull() || v.IsEmpty() || v.IsObject()) return {};
  std::string text;
  Try([&] { text = v.ToString(); });
  return text;
}

}  // namespace

// The caller gets a raw pointer, so the owning one is kept in held_; without that the class could
// be destroyed while the import still uses it. Null is passed on and not stored, and a class
// looked up twice is held twice.
runtime::FolderClassFace* SessionImportStepServices::Hold(folders::FolderClassPtr cls) {
  if (!cls) return nullptr;
  held_.push_back(cls);
  return cls.get();
}

runtime::FolderClassFace* SessionImportStepServices::FolderClass(const std::string& alias) {
  return Hold(p_.model.Directory().GetFolderClassByAlias(alias));
}

runtime::FolderClassFace* SessionImportStepServices::AssociationClass(const std::string& aliasA,
                                                                       const std::string& aliasB) {
  folders::FolderClassPtr cls = p_.model.Directory().GetFolderClassByAlias(aliasA, aliasB);
  // Only a class that associates the two folders answers.
  if (!cls || cls->Associations.size() != 2) return nullptr;
  return Hold(cls);
}

std::string SessionImportStepServices::Singular(const std::string& text) {
  return modQVL::Singular(p_.tracer, p_.boxes, text);
}

long SessionImportStepServices::ItemCount(const Variant& folder) {
  return GetMember(GetMember(folder, "Items"), "Count").ToLong();
}

Variant SessionImportStepServices::AddItem(const Variant& folder, const std::string& messageClass) {
  const Variant items = GetMember(folder, "Items");
  // Without a message class the argument is left out, and the folder makes an item of its default
  // type.
  if (messageClass.empty()) return CallMember(items, "Add");
  return CallMember(items, "Add", {Variant(messageClass)});
}

Variant SessionImportStepServices::FindByKeyField(const std::string& keyField, const std::string& value,
                                                  const Variant& folder) {
  // An empty key identifies no item, so the answer is Nothing without a search.
  if (value.empty()) return Variant::Nothing();
  return p_.keyFields.FindMessageByKeyField(keyField, value, folder, true, false);
}

std::vector<Variant> SessionImportStepServices::FindAllByKeyField(const std::string& keyField,
                                                                  const std::string& value, const Variant& folder) {
  std::vector<Variant> items;
  if (value.empty()) return items;
  const Variant found = p_.keyFields.FindMessagesByKeyField(keyField, Variant(value), folder, true, false);
  if (!found.HoldsObject()) return items;
  const long count = GetMember(found, "Count").ToLong();
  // The collection counts from 1: with a count of 3, items 1, 2 and 3 are read. They are copied
  // into a list, so the caller does not depend on the collection afterwards.
  for (long i = 1; i <= count; ++i) items.push_back(CallMember(found, "Item", {Variant::Long(static_cast<std::int32_t>(i))}));
  return items;
}

Variant SessionImportStepServices::FindFirst(const Variant& folder, const std::string& filter) {
  const Variant found = CallMember(GetMember(folder, "Items"), "Find", {Variant(filter)});
  // Any result that is not an object counts as no match. A filter the client rejects is not caught
  // here.
  return found.HoldsObject() ? found : Variant::Nothing();
}

bool SessionImportStepServices::PutProperty(const Variant& item, const std::string& name, const Variant& value) {
  // Most columns of a table name no property of the item (keys, synonyms,
  // user properties): asked first, the item's members tell so without the
  // raised and caught error of a write that cannot land, which cost more
  // than the write of a property it has.
  if (!HasMember(item, name)) return false;
  // False therefore means either that the item has no such member or that it refused the value.
  return Try([&] { LetMember(item, name, value); });
}

std::string SessionImportStepServices::PropertyText(const Variant& item, const std::string& name) {
  std::string text;
  Try([&] { text = ImportFieldText(GetMember(item, name)); });
  return text;
}

bool SessionImportStepServices::FormFieldExists(const Variant& item, const std::string& name) {
  return modQVL::FormFieldExists(p_.tracer, item, name);
}

std::string SessionImportStepServices::FieldText(const Variant& item, const std::string& name) {
  // Unlike in PropertyText, an error from the field read itself is not caught; only the conversion
  // to text is.
  return ImportFieldText(p_.fields.FormFieldValue(item, name));
}

std::int32_t SessionImportStepServices::UserPropertyType(const Variant& item, const std::string& name) {
  const Variant property = CallMember(GetMember(item, "UserProperties"), "Find", {Variant(name)});
  // 0 stands for no such user property.
  if (!property.HoldsObject()) return 0;
  return static_cast<std::int32_t>(GetMember(property, "Type").ToLong());
}

std::vector<sync::ImportNeighbours::UserPropertyDefinition> SessionImportStepServices::UserPropertyDefinitions(
    const Variant& item) {
  std::vector<UserPropertyDefinition> list;
  const Variant properties = GetMember(item, "UserProperties");
  const long count = GetMember(properties, "Count").ToLong();
  for (long i = 1; i <= count; ++i) {
    const Variant property = CallMember(properties, "Item", {Variant::Long(static_cast<std::int32_t>(i))});
    list.push_back({GetMember(property, "Name").ToString(), static_cast<std::int32_t>(GetMember(property, "Type").ToLong())});
  }
  return list;
}

void SessionImportStepServices::AddUserProperty(const Variant& item, const std::string& name, std::int32_t type) {
  // The item only: the folder's fields are the form's business.
  CallMember(GetMember(item, "UserProperties"), "Add", {Variant(name), Variant::Long(type), Variant(false)});
}

std::string SessionImportStepServices::EntryID(const Variant& item) {
  std::string id;
  // An item without a readable entry ID gives an empty string, not an error.
  Try([&] { id = ImportFieldText(GetMember(item, "EntryID")); });
  return id;
}

void SessionImportStepServices::ResetIconIndex(const Variant& item) {
  // The class's own icon; the item is saved by the link-field update after.
  const Variant utils = p_.store.MAPIUtils();
  Variant index;
  // Tells a value that was read from none at all; index alone cannot, as it starts out empty.
  bool read = false;
  // A new item has no icon index: the program's own MAPIUtils tells so
  // without the raised and caught error of the client's read, which cost
  // most of the reset.
  if (auto* own = dynamic_cast<redemption::MAPIUtils*>(utils.HoldsObject() ? utils.AsObject().get() : nullptr)) {
    Try([&] {
      std::optional<Variant> found = own->FindOneProp(item, static_cast<mapi::PropTag>(kImportIconIndex));
      if (!found) return;
      index = std::move(*found);
      read = true;
    });
  } else {
    read = Try([&] { index = CallMember(utils, "HrGetOneProp", {item, Variant::Long(kImportIconIndex)}); });
  }
  // Only a stored -1 spares the write. With 5 stored, read is true and 5 differs from -1, so -1 is
  // written; a new item leaves read false and is written too. A value that does not convert counts
  // as 0 and is also replaced.
  if (read && !index.IsEmpty() && ValueOr([&] { return index.ToLong(); }, 0L) == -1) return;
  // The last argument, false, leaves the item unsaved, so the reset is lost unless a save follows.
  // An error here reaches the caller.
  CallMember(utils, "HrSetOneProp", {item, Variant::Long(kImportIconIndex), Variant::Long(-1), Variant(false)});
}

void SessionImportStepServices::Save(const Variant& item) { CallMember(item, "Save"); }

bool SessionImportStepServices::HasUnsavedChanges(const Variant& item) { return !GetMember(item, "Saved").ToBool(); }

bool SessionImportStepServices::ReadsAsStored(const Variant& item) {
  const auto client = outlook::AsItem(item);
  // False also when no client item or message stands behind the variant, so true comes only from
  // the message's own answer.
  return client && client->Message() && client->Message()->ReadsAsStored();
}

void SessionImportStepServices::AddLink(const Variant& item, const Variant& linked) {
  links::ClientAddLink(p_.linking, p_.records, p_.state, item, linked);
}

Variant SessionImportStepServices::CreateAssociationItem(const Variant& itemA, const Variant& itemB,
                                                         const Variant& association) {
  inspectors::AssociationItemRequest request;
  request.associating = itemA;
  request.associated = itemB;
  // Whatever is not an object is turned into Nothing, so the request has a single form for no
  // existing association item.
  request.existing = association.HoldsObject() ? association : Variant::Nothing();
  return p_.associations.CreateAssociationItem(request);
}

}  // namespace qv::session
