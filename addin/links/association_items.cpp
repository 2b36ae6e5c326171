#include "addin/links/association_items.h"

#include <functional>
#include <optional>
#include <utility>

#include "addin/inspectors/association_creation.h"
#include "addin/links/filter_fields.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/entry_ids.h"
#include "addin/runtime/folder_class_face.h"
#include "addin/runtime/tag_parser.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/collection.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/outlook/filter.h"

namespace qv::links {

namespace {

std::string AssocTypeName(const Variant& v) { return v.HoldsObject() ? v.AsObject()->TypeName() : std::string(); }

// The buttons of the association form that lead to its two entities.
constexpr const char* kAssocEntityButtons[] = {"cmdAssociatingEntity", "cmdAssociatedEntity"};
// The field that names an item when its folder class names none.
constexpr const char* kAssocDefaultNameField = "FullName";

}  // namespace

std::string AssociationPairFilter(const std::string& first, const std::string& second) {
  const std::string a = outlook::Quote(first);
  const std::string b = outlook::Quote(second);
  return std::string("([") + kAssociatingEntryIdField + "] = " + a + " AND [" + kAssociatedEntryIdField + "] = " + b +
         ") OR ([" + kAssociatingEntryIdField + "] = " + b + " AND [" + kAssociatedEntryIdField + "] = " + a + ")";
}

// One call's state: the two items in their roles, their aliases, the
// association folder and its class, and the association item as far as it
// was obtained.
struct AssociationItemCreation::Call {
  explicit Call(inspectors::AssociationItemRequest& r)
      : request(r), a(r.associating), b(r.associated), save(r.saveAssociation) {}

  inspectors::AssociationItemRequest& request;
  Variant a;
  Variant b;
  bool save;
  std::string aliasA;
  std::string aliasB;
  std::string aliasR;
  Variant folder = Variant::Nothing();
  Variant folderClass = Variant::Nothing();
  Variant result = Variant::Nothing();
  // Where the association item came from: given (by the caller or the
  // asking window) or searched for or created here.
  bool madeHere = false;
  // The EntryIDs of A, B and the association once each is stored: a stored
  // item keeps its EntryID, and the filling asks for each several times.
  std::string idA;
  std::string idB;
  std::string idR;
};

AssociationItemCreation::AssociationItemCreation(const AssociationItemNeighbours& neighbours)
    : n_(neighbours),
      direct_({n_.folders, n_.folderClasses, n_.records, n_.linking, n_.ancestry, n_.linkFields, n_.fieldLists,
               n_.fields, n_.identity, n_.tracer}),
      fieldChanges_({n_.entryIds, n_.folders, n_.fields, n_.history}) {}

bool AssociationItemCreation::HasField(const Variant& item, const std::string& name) {
  return !name.empty() && modQVL::FormFieldExists(n_.tracer, item, name);
}

std::string AssociationItemCreation::FieldText(const Variant& item, const std::string& name) {
  return n_.fields.FormFieldValue(item, name, true).Text();
}

std::string AssociationItemCreation::StoredId(std::string& kept, const Variant& item) {
  // Only an id found is kept: an item not stored yet may be by the next ask.
  if (kept.empty()) Try([&] { kept = n_.entryIds.SafeEntryID(item); });
  return kept;
}

Variant AssociationItemCreation::WrapperOf(const Variant& item) {
  bool entryIdOnly = false;
  return n_.openItems.WrapperOf(item, entryIdOnly);
}

Variant AssociationItemCreation::CreateAssociationItem(inspectors::AssociationItemRequest& request) {
  modQVL::TraceScope trace(n_.tracer, "ClientObject", "CreateAssociationItem");
  // An enclosing operation (a database import) tests the marker after the
  // association is made: it gets back what it set.
  const Variant previousMode = n_.state.ActivityState;
  n_.state.ActivityState = Variant(std::string(kFastLinkMode));
  Call call(request);
  // Every failure is silent: the call answers what it obtained so far.
  CaughtError([&] { Join(call); });
  n_.state.ActivityState = previousMode;
  return call.result;
}

void AssociationItemCreation::Join(Call& c) {
  if (!c.b.HoldsObject()) return;
  if (AssocTypeName(c.b) == "Message") c.b = n_.messages.MapiMessage2OutlookItem(c.b);
  if (AssocTypeName(c.a) == "Message") c.a = n_.messages.MapiMessage2OutlookItem(c.a);
  c.aliasA = n_.folders.FolderAliasByItem(c.a);
  c.aliasB = n_.folders.FolderAliasByItem(c.b);

  const Variant pairClass =
      c.request.wrapper.HoldsObject()
          ? n_.folderClasses.FolderClassByAlias(runtime::RequireAddinObject<runtime::WrapperFace>(c.request.wrapper).Alias(), "")
          : n_.folderClasses.FolderClassByAlias(c.aliasA, c.aliasB);
  if (!pairClass.HoldsObject()) {
    direct_.LinkWithoutPairClass({c.a, c.b, c.aliasA, c.aliasB, c.save});
    return;
  }

  c.folder = n_.folders.FolderByAlias(c.aliasA, c.aliasB);
  if (c.folder.HoldsObject()) c.folderClass = n_.folders.FolderClassByFolder(c.folder);
  if (c.folderClass.HoldsObject() && !n_.folders.MessageCanCreate(GetMember(c.folderClass, "Folder"))) return;
  if (!c.folder.HoldsObject()) {
    direct_.LinkWithoutAssociationFolder({c.a, c.b, c.aliasA, c.aliasB, c.save});
    return;
  }
  c.aliasR = n_.folders.AliasByFolder(c.folder);

  // The associating side is the item of the class's first alias.
  bool swap = false;
  Try([&] {
    swap = inspectors::AssociationCount(c.folderClass) == 2 &&
           inspectors::AssociationAlias(c.folderClass, 1) == c.aliasB &&
           inspectors::AssociationAlias(c.folderClass, 2) != c.aliasB;
  });
  if (swap) {
    std::swap(c.a, c.b);
    Try([&] { c.aliasA = n_.folders.AliasByFolder(GetMember(c.a, "Parent")); });
    Try([&] { c.aliasB = n_.folders.AliasByFolder(GetMember(c.b, "Parent")); });
  }

  // The association window's own item is the association.
  Variant existing = c.request.existing;
  if (c.request.wrapper.HoldsObject()) {
    const Variant windowItem = runtime::RequireAddinObject<runtime::WrapperFace>(c.request.wrapper).ClassItem();
    if (windowItem.HoldsObject() &&
        inspectors::AssociationCount(n_.folders.FolderClassByFolder(GetMember(windowItem, "Parent"))) == 2) {
      existing = windowItem;
    }
  }
  if (existing.HoldsObject()) {
    c.result = existing;
  } else if (!ObtainAssociation(c).HoldsObject()) {
    return;
  }

  const bool copiedOnFill = !existing.HoldsObject() && FillCopiesDefaultFields(c);
  if (!n_.defaults.AssociationDefaults(c.result, c.aliasR, c.b, !copiedOnFill)) return;
  if (inspectors::AssociationCount(c.folderClass) < 2) return;
  FillAssociation(c);
}

bool AssociationItemCreation::FillCopiesDefaultFields(const Call& c) {
  // The defaults would copy B's contact fields into the new association
  // item, and the filling copies A's and then B's again into it, nothing
  // in between reading them: B's first copy is then overwritten or written
  // again with the same values. That holds only when the association
  // folder's class is the one the defaults take, copies both sides and
  // lists no fields of its own (a list copies differently the second time).
  if (!c.madeHere || !c.folderClass.HoldsObject() || !runtime::StoredEntryID(c.result).empty()) return false;
  bool copies = false;
  Try([&] {
    const Variant own = n_.folderClasses.FolderClassByAlias(c.aliasR, "");
    if (!own.HoldsObject() || own.AsObject() != c.folderClass.AsObject()) return;
    if (inspectors::AssociationCount(c.folderClass) != 2) return;
    const auto& cls = runtime::RequireAddinObject<runtime::FolderClassFace>(c.folderClass);
    copies = cls.GetAssociatingFields && cls.GetAssociatedFields && cls.AssociatingFields.empty() &&
             cls.AssociatedFields.empty();
  });
  return copies;
}

Variant AssociationItemCreation::ObtainAssociation(Call& c) {
  const bool search = c.request.checkOnly || !n_.settings.AllowDuplicateAssociations();
  std::string messageClass = n_.stores.PostingFormClass(c.folder);
  if (messageClass.empty()) messageClass = GetMember(c.folder, "DefaultMessageClass").ToString();

  if (search) {
    const std::string filter = AssociationPairFilter(n_.entryIds.SafeEntryID(c.a), n_.entryIds.SafeEntryID(c.b));
    const Variant items = GetMember(c.folder, "Items");
    // A folder whose items never held the EntryID fields holds no
    // association of the pair (its filters would refuse the fields).
    const Variant found = ItemsKnowFields(items, {kAssociatingEntryIdField, kAssociatedEntryIdField})
                              ? CallMember(items, "Restrict", {Variant(filter)})
                              : Variant::Nothing();
    if (!found.HoldsObject() || GetMember(found, "Count").ToLong() == 0) {
      if (c.request.checkOnly) return Variant::Nothing();
      c.result = CallMember(GetMember(c.folder, "Items"), "Add", {Variant(messageClass)});
      c.madeHere = true;
      return c.result;
    }
    c.result = CallMember(found, "Item", {Variant(1)});
    c.madeHere = true;
    // Found and not to be refreshed: answered as it is.
    if (c.request.checkOnly || !c.request.updateIfExists) return Variant::Nothing();
    return c.result;
  }

  c.result = CallMember(GetMember(n_.stores.ResolveFolder(c.folder), "Items"), "Add", {Variant(messageClass)});
  c.madeHere = true;
  // A new association carries each side's connect key.
  for (const Variant* side : {&c.a, &c.b}) {
    const Variant sideClass = n_.folders.FolderClassByItem(*side);
    if (!sideClass.HoldsObject()) continue;
    const std::string key = runtime::RequireAddinObject<runtime::FolderClassFace>(sideClass).ConnectKeyField;
    if (!HasField(*side, key) || !HasField(c.result, key)) continue;
    const Variant value = n_.fields.FormFieldValue(*side, key, true);
    if (!value.Text().empty()) n_.fields.WriteUserProperty(c.result, key, value, modQVL::olText);
  }
  return c.result;
}

void AssociationItemCreation::FillAssociation(Call& c) {
  const Variant& r = c.result;

  // The names of the two entities.
  std::string fieldA;
  std::string fieldB;
  Try([&] { fieldA = runtime::RequireAddinObject<runtime::FolderClassFace>(n_.folderClasses.FolderClassByAlias(c.aliasA, "")).DefaultField(); });
  Try([&] { fieldB = runtime::RequireAddinObject<runtime::FolderClassFace>(n_.folderClasses.FolderClassByAlias(c.aliasB, "")).DefaultField(); });
  if (fieldA.empty()) fieldA = kAssocDefaultNameField;
  if (fieldB.empty()) fieldB = kAssocDefaultNameField;
  std::optional<Variant> entityA;
  std::optional<Variant> entityB;
  Try([&] { entityA = GetMember(c.a, fieldA); });
  Try([&] { entityB = GetMember(c.b, fieldB); });
  if (entityA && entityB) {
    const Variant name(entityA->Text() + " to " + entityB->Text());
    Try([&] { LetMember(r, "FileAs", name); });
    Try([&] {
      if (vb::Like(n_.settings.ClientVersion(), "9*") && n_.entryIds.SafeEntryID(r).empty()) {
        LetMember(r, "Subject", name);
      }
    });
  }

  // The joined items are stored, then linked into the association, which
  // carries both sides' names and keys.
  Try([&] {
    if (StoredId(c.idA, c.a).empty()) CallMember(c.a, "Save");
  });
  Try([&] {
    if (StoredId(c.idB, c.b).empty()) CallMember(c.b, "Save");
  });
  {
    LinkRecords::WritesHeld once(n_.records, r);
    Try([&] { n_.linking.AddLinkOfId(r, c.a, c.idA); });
    Try([&] { n_.linking.AddLinkOfId(r, c.b, c.idB); });
  }
  auto write = [&](const char* name, const std::function<Variant()>& value) {
    Try([&] { n_.fields.WriteUserProperty(r, name, value(), modQVL::olText); });
  };
  if (entityA) write(kAssociatingEntityField, [&] { return *entityA; });
  write(kAssociatingEntryIdField, [&] { return Variant(StoredId(c.idA, c.a)); });
  write(kAssociatingSearchKeyField, [&] { return Variant(n_.identity.SearchKey(c.a)); });
  if (entityB) write(kAssociatedEntityField, [&] { return *entityB; });
  write(kAssociatedEntryIdField, [&] { return Variant(StoredId(c.idB, c.b)); });
  write(kAssociatedSearchKeyField, [&] { return Variant(n_.identity.SearchKey(c.b)); });

  // The fields the association folder copies, into an association made here.
  if (c.folderClass.HoldsObject() && c.madeHere) {
    if (Holds([&] { return runtime::RequireAddinObject<runtime::FolderClassFace>(c.folderClass).GetAssociatingFields; })) {
      Try([&] { n_.fieldLists.WriteAssociatingFields(c.folderClass, c.a, r, false, true, false); });
    }
    if (Holds([&] { return runtime::RequireAddinObject<runtime::FolderClassFace>(c.folderClass).GetAssociatedFields; }) && c.b.HoldsObject()) {
      Try([&] { n_.fieldLists.WriteAssociatedFields(c.folderClass, c.b, r); });
    }
    Try([&] { n_.attributes.SetFieldAttributes(r, ""); });
  }

  // An association open in a window: its entity buttons are done with.
  if (r.HoldsObject()) {
    Try([&] { c.request.wrapper = WrapperOf(r); });
    if (c.request.wrapper.HoldsObject()) {
      for (const char* button : kAssocEntityButtons) {
        Try([&] {
          const Variant control =
              n_.controls.GetControlByName(runtime::RequireAddinObject<runtime::WrapperFace>(c.request.wrapper).ClassItem(), button);
          if (control.HoldsObject()) LetMember(control, "Enabled", Variant(false));
        });
      }
    }
  }
  if (c.request.wrapper.HoldsObject() && !c.save) {
    Try([&] {
      c.save = vb::Like(vb::LCase(runtime::RequireAddinObject<runtime::WrapperFace>(c.request.wrapper).EventManager()), "save and close*");
    });
  }

  // The users of one side go to the other where it has none (never to a
  // company or a contact).
  std::string accounts;
  Try([&] { accounts = n_.settings.AccountsAlias(); });
  if (c.aliasA != accounts && c.aliasA != "Contacts") {
    Try([&] {
      const std::string users = FieldText(c.b, kUsersField);
      if (FieldText(c.a, kUsersField).empty() && !users.empty()) {
        n_.fields.WriteUserProperty(c.a, kUsersField, Variant(users), modQVL::olText);
      }
    });
  }
  if (c.aliasB != accounts && c.aliasB != "Contacts") {
    Try([&] {
      const std::string users = FieldText(c.a, kUsersField);
      if (FieldText(c.b, kUsersField).empty() && !users.empty()) {
        n_.fields.WriteUserProperty(c.b, kUsersField, Variant(users), modQVL::olText);
        if (!WrapperOf(c.b).HoldsObject()) CallMember(c.b, "Save");
      }
    });
  }

  if (c.save) {
    Try([&] { n_.linkFields.UpdateQvLinks(r, false, true); });
    if (StoredId(c.idR, r).empty()) return;
    // The two items linked to the association next ask for its search key
    // by its EntryID: the item at hand tells it.
    n_.records.KeepLinkedKey(c.idR, r);
    Try([&] {
      if (n_.settings.LogFieldChanges() && !WrapperOf(r).HoldsObject()) fieldChanges_.WriteAssociationFieldChanges(r);
    });
  }
  WritePrimaryKey(c);
  CrossLinkContacts(c);
}

void AssociationItemCreation::WritePrimaryKey(Call& c) {
  bool associatingPrimary = false;
  bool associatedPrimary = false;
  Try([&] { associatingPrimary = runtime::RequireAddinObject<runtime::FolderClassFace>(c.folderClass).AssociatingKeyIsPrimary; });
  Try([&] { associatedPrimary = runtime::RequireAddinObject<runtime::FolderClassFace>(c.folderClass).AssociatedKeyIsPrimary; });
  if (!associatingPrimary && !associatedPrimary) return;

  std::string keyField;
  std::string keyValue;
  std::string searchKey;
  Variant target = Variant::Nothing();
  Variant source = Variant::Nothing();
  Try([&] {
    const std::string associatingKey = runtime::RequireAddinObject<runtime::FolderClassFace>(c.folderClass).AssociatingKeyField();
    if (associatingPrimary && !associatingKey.empty()) {
      keyField = associatingKey;
      keyValue = StoredId(c.idA, c.a);
      searchKey = n_.identity.SearchKey(c.a);
      target = c.b;
      source = c.a;
      return;
    }
    const std::string associatedKey = runtime::RequireAddinObject<runtime::FolderClassFace>(c.folderClass).AssociatedKeyField();
    if (associatedPrimary && !associatedKey.empty()) {
      keyField = associatedKey;
      keyValue = StoredId(c.idB, c.b);
      searchKey = n_.identity.SearchKey(c.b);
      target = c.a;
      source = c.b;
    }
  });
  if (!target.HoldsObject() || keyValue.empty() || keyField.empty()) return;

  // A list of the receiving item's open window that shows the association
  // folder's items is filled again.
  Variant list = Variant::Nothing();
  Try([&] {
    const Variant window = WrapperOf(target);
    if (!window.HoldsObject()) return;
    list = n_.controls.GetControlByTag(target, vb::LCase(runtime::RequireAddinObject<runtime::FolderClassFace>(c.folderClass).FolderAlias()), true);
    if (!list.HoldsObject()) return;
    const Variant listClass = n_.controls.GetControlClassByTagAndType(
        runtime::RequireAddinObject<runtime::WrapperFace>(window).Controls(), GetMember(list, "Tag").ToString(), "");
    auto* listWrapper = runtime::AsAddinObject<runtime::WrapperFace>(listClass);
    if (listWrapper && listWrapper->Answers(runtime::WrapperMember::ListLoaded)) listWrapper->SetListLoaded(false);
  });

  const std::string searchKeyField = vb::Replace(keyField, "EntryID", "SearchKey");
  if (!Holds([&] { return FieldText(target, keyField).empty() || FieldText(target, searchKeyField).empty(); })) return;

  if (list.HoldsObject() && n_.fields.PropertyExists(list, "Text")) {
    Try([&] {
      if (!GetMember(list, "Text").Text().empty()) return;
      const std::string bound =
          modQVL::GetValueFromDelim(n_.tracer, n_.boxes, GetMember(list, "Tag").ToString(), "BoundColumn").Text();
      if (bound.empty()) return;
      const std::string value = FieldText(c.result, bound);
      if (!value.empty()) LetMember(list, "Text", Variant(value));
    });
  } else {
    Try([&] {
      if (!vb::Like(vb::LCase(keyField), "qvprimarycompany*")) return;
      if (!n_.fields.PropertyExists(target, "CompanyName")) return;
      if (!GetMember(target, "CompanyName").Text().empty()) return;
      if (n_.fields.PropertyExists(source, "CompanyName")) {
        LetMember(target, "CompanyName", GetMember(source, "CompanyName"));
      }
    });
  }
  Try([&] {
    if (HasField(target, keyField)) n_.fields.WriteUserProperty(target, keyField, Variant(keyValue), modQVL::olText);
  });
  // A key field whose name holds no "EntryID" has no search-key twin: the
  // search key would overwrite the key itself.
  if (searchKeyField != keyField) {
    Try([&] {
      if (HasField(target, searchKeyField)) {
        n_.fields.WriteUserProperty(target, searchKeyField, Variant(searchKey), modQVL::olText);
      }
    });
  }
}

void AssociationItemCreation::CrossLinkContacts(Call& c) {
  if (!c.save) return;
  if (!Holds([&] { return IsContactItem(c.a) && IsContactItem(c.b); })) return;
  {
    LinkRecords::WritesHeld once(n_.records, c.b);
    Try([&] { n_.linking.AddLinkOfId(c.b, c.a, c.idA); });
    Try([&] { n_.records.AddLinkByID(c.b, StoredId(c.idR, c.result)); });
  }
  Try([&] { n_.linkFields.UpdateQvLinks(c.b, false, true); });
  {
    LinkRecords::WritesHeld once(n_.records, c.a);
    Try([&] { n_.linking.AddLinkOfId(c.a, c.b, c.idB); });
    Try([&] { n_.records.AddLinkByID(c.a, StoredId(c.idR, c.result)); });
  }
  Try([&] { c.request.wrapper = WrapperOf(c.a); });
  if (!c.request.wrapper.HoldsObject()) Try([&] { n_.linkFields.UpdateQvLinks(c.a, false, true); });
}

}  // namespace qv::links
