/*
 * Wires AssociationCreation and AssociationHelpers to recording fakes, so that a test arranges
 * folder classes, link rows and items, makes a call and then reads what was asked. Saves and id
 * lookups still go through the client session, so a saved item has a real EntryID to be found by.
 * Both classes share the same fakes, and their requests and saves therefore land in the same lists
 * in call order. The session must reach the links in SetUp before a linked item can be looked up.
 */
#pragma once
// The neighbours of the association code as the association tests give them:
// items are the real client's (ClientTest), the wrappers, folder classes,
// links, association items, save handler, field copying and form controls
// are fakes that write down what they were asked.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "addin/inspectors/association_creation.h"
#include "addin/inspectors/association_helpers.h"
#include "addin/inspectors/wrapper_registry.h"
#include "addin/runtime/entry_ids.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/test_support/fake_folder_class.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/collection.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/outlook/application.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"

namespace qv::inspectors::association_test {

using runtime::test::FakeObject;
using runtime::test::FakePtr;


inline std::string EntryIdOf(const Variant& item) { return runtime::StoredEntryID(item); }

// A folder class: its Associations, DefaultField, ReturnCustomFields and
// AssociatedKeyField.
inline FakePtr FolderClass(std::vector<std::string> associations, const std::string& defaultField = "FullName",
                           bool returnCustomFields = false, const std::string& associatedKeyField = "") {
  auto folderClass = runtime::test::FakeFolderClass::Make();
  folderClass->Associations = std::move(associations);
  folderClass->ReturnCustomFields = returnCustomFields;
  // These two are answered by name like members of a late-bound object, while the associations and
  // the custom-field flag are plain fields of the fake.
  folderClass->With("DefaultField", Variant(defaultField)).With("AssociatedKeyField", Variant(associatedKeyField));
  return folderClass;
}

// GetFolderClassByAlias over a table keyed "first|second"; `failing` makes
// every lookup raise.
struct FakeFolderClasses : FolderClassesByAlias {
  std::map<std::string, FakePtr> classes;
  bool failing = false;
  void Set(const std::string& first, const std::string& second, FakePtr folderClass) {
    // The separator stays even without a second alias, so a lone "Contacts" is stored as
    // "Contacts|". FolderClassByAlias must build its key in the same way or nothing is found.
    classes[first + "|" + second] = std::move(folderClass);
  }
  Variant FolderClassByAlias(const std::string& first, const std::string& second) override {
    if (failing) Raise(91, "ClientObject", "Object variable or With block variable not set");
    auto it = classes.find(first + "|" + second);
    return it == classes.end() ? Variant::Nothing() : Variant(ObjectPtr(it->second));
  }
};

// The links: recordset rows per item EntryID, the links added (target,
// source), the primary links taken over; items are found in the client.
struct FakeLinks : AssociationLinks, ItemLinking, runtime::ItemLookup {
  // Filled in by the fixture's SetUp. GetItemFromID dereferences it without a check.
  std::shared_ptr<outlook::Session> session;
  // Keyed by the stored EntryID, so an item has to be saved before its rows are entered.
  std::map<std::string, std::vector<std::string>> rows;
  std::vector<std::pair<Variant, Variant>> added;
  std::vector<std::pair<Variant, Variant>> primaries;
  // Target first, then source. The order counts: a link added from A to B does not make one from B
  // to A exist.
  std::set<std::pair<void*, void*>> existing;
  bool ancestor = false;

  std::vector<std::string> LinkedEntryIDs(const Variant& item) override {
    // An item without an entry gives an empty list and no error, so it looks the same as an item
    // without links.
    auto it = rows.find(runtime::StoredEntryID(item));
    return it == rows.end() ? std::vector<std::string>{} : it->second;
  }
  Variant GetItemFromID(const std::string& entryId, const std::string& storeId) override {
    // A check inside the fake: another store id fails the running test but does not stop the
    // lookup.
    EXPECT_EQ(storeId, "") << "in the root folder's store";
    Variant found = Variant::Nothing();
    Try([&] {
      found = CallMember(Variant(ObjectPtr(session->App())), "GetNamespace", {Variant("MAPI")});
      found = CallMember(found, "GetItemFromID", {Variant(entryId)});
    });
    return found;
  }
  bool LinkExistsByID(const Variant& item, const Variant& linked) override {
    // Compares object addresses and not EntryIDs, so a second object for the same stored item does
    // not count as linked.
    return existing.count({item.AsObject().get(), linked.AsObject().get()}) > 0;
  }
  void AddLink(const Variant& target, const Variant& source) override {
    added.emplace_back(target, source);
    // From here on LinkExistsByID answers true for this pair. Adding it again lengthens `added`
    // but leaves the set as it is, so a repeated link shows up in the list.
    existing.insert({target.AsObject().get(), source.AsObject().get()});
  }
  // Primary links are only listed; they do not change what LinkExistsByID answers.
  void AddPrimaryLinks(const Variant& target, const Variant& source) override { primaries.emplace_back(target, source); }
  bool IsAncestorFolder(const Variant&, const Variant&) override { return ancestor; }
};

// CreateAssociationItem: writes the requests down; `failing` raises.
struct FakeAssociationItems : AssociationItems {
  std::vector<AssociationItemRequest> requests;
  bool failing = false;
  Variant CreateAssociationItem(AssociationItemRequest& request) override {
    // Raised before the request is recorded, so `requests` holds only calls that succeeded.
    if (failing) Raise(5, "ClientObject", "Invalid procedure call or argument");
    requests.push_back(request);
    // No item is made here. A request whose existing item is Nothing gets Nothing back.
    return request.existing;
  }
};

// The save handler: saves the item (a wrapper's GetClassItem) and writes down
// the order; the items in `refused` stay unsaved.
struct FakeSaves : SaveHandler {
  std::vector<Variant> saved;
  std::set<void*> refused;
  bool CommonSaveEventHandler(const Variant& itemOrWrapper, bool&) override {
    Variant item = itemOrWrapper;
    // A wrapper is replaced by its item, so `saved` lists items whichever of the two was passed
    // in.
    if (HasMember(item, "GetClassItem")) item = GetMember(item, "GetClassItem");
    // Recorded before the refusal is checked, so a refused item is listed too, although it is
    // never stored.
    saved.push_back(item);
    if (refused.count(item.AsObject().get())) return false;
    CallMember(item, "Save");
    return true;
  }
  // Tells whether a save was asked for, not whether it succeeded, since refused items are in the
  // list as well. Items match by identity.
  bool Saved(const Variant& item) const {
    for (const auto& s : saved) {
      if (s.AsObject() == item.AsObject()) return true;
    }
    return false;
  }
};

// The field copying: each call as "<procedure>(<arguments>)".
struct FakeFieldCopying : AssociatedFieldCopying {
  std::vector<std::string> calls;
  void ReturnCustomFields(const Variant& source, const Variant& target) override {
    calls.push_back("ReturnCustomFields(" + Name(source) + "," + Name(target) + ")");
  }
  void ReturnDefaultFields(const std::string& alias, const std::string& associatedAlias, const Variant& item,
                           const Variant& associated) override {
    calls.push_back("ReturnDefaultFields(" + alias + "," + associatedAlias + "," + Name(item) + "," + Name(associated) +
                    ")");
  }
  void ReturnDefaultField(const Variant& item, const Variant& associated, const std::string& alias) override {
    calls.push_back("ReturnDefaultField(" + Name(item) + "," + Name(associated) + "," + alias + ")");
  }
  // FullName wins when the item has that member and it is not empty; otherwise the Subject is
  // used. HasMember comes first so that FullName is not read from an item lacking it. The creation
  // tests use the same names for their list of saves.
  static std::string Name(const Variant& item) {
    if (!item.HoldsObject()) return "Nothing";
    if (HasMember(item, "FullName") && !GetMember(item, "FullName").Text().empty()) return GetMember(item, "FullName").Text();
    return GetMember(item, "Subject").Text();
  }
};

// The form's controls by name; the view-control refreshes.
struct FakeFormControls : AssociationFormControls {
  std::map<std::string, FakePtr> controls;
  int refreshes = 0;
  // Controls start enabled, so a test can see them being disabled. Adding a name twice replaces
  // the earlier control in the map.
  FakePtr Add(const std::string& name) {
    auto control = FakeObject::Make("CommandButton");
    control->With("Enabled", Variant(true)).With("Name", Variant(name));
    controls[name] = control;
    return control;
  }
  Variant GetControlByName(const Variant&, const std::string& name) override {
    auto it = controls.find(name);
    // An unknown name gives Nothing, so a form that lacks a control needs no set-up.
    return it == controls.end() ? Variant::Nothing() : Variant(ObjectPtr(it->second));
  }
  void RefreshViewControls(const Variant&, const Variant&) override { ++refreshes; }
};

struct FakeActivation : FolderViewActivation {
  bool fromFolder = false;
  bool ActivateFromFolder() override { return fromFolder; }
};

struct FakeSystemAliases : SystemFolderAliasMap {
  std::map<std::string, std::string> aliases{{"E-mail", "Email"}};
  std::string SystemFolderAlias(const std::string& standardName) override {
    auto it = aliases.find(standardName);
    // A name missing from the table raises error 5, as a Collection does for an unknown key. With
    // the default table that is every name but "E-mail".
    if (it == aliases.end()) Raise(5, "Collection", "Invalid procedure call or argument");
    return it->second;
  }
};

// WriteUserProperty on the real item: the text property, added when missing.
struct FakePropertyWriter : UserPropertyWriter {
  std::vector<std::string> written;
  void WriteUserProperty(const Variant& item, const std::string& name, const Variant& value) override {
    // The text is written down as "name=value" before the item is touched, so the attempt is on
    // record even if the property access raises.
    written.push_back(name + "=" + value.Text());
    Variant properties = GetMember(item, "UserProperties");
    Variant property = CallMember(properties, "Find", {Variant(name)});
    // Added only when Find returns no object, so a second write to the same name reuses the
    // property.
    if (!property.HoldsObject()) property = CallMember(properties, "Add", {Variant(name), Variant(1)});
    LetMember(property, "Value", value);
  }
};

struct FakePump : MessagePump {
  int pumps = 0;
  void DoEvents(const Variant&) override { ++pumps; }
};

struct FakeBoxes : runtime::MessageBoxes {
  std::vector<std::string> prompts;
  std::vector<std::int32_t> styles;
  std::int32_t Show(const std::string& prompt, std::int32_t buttons, std::string& title) override {
    prompts.push_back(prompt);
    styles.push_back(buttons);
    // Fills an empty title through the reference, so the caller sees the product title afterwards.
    // A title that was given is left alone.
    if (title.empty()) title = runtime::kProductTitle;
    return 1;
  }
};

// The search key the tests give an item: "KEY-" and its EntryID.
struct FakeIdentity : runtime::ItemIdentity {
  Variant SafeItem(const Variant&, bool&) override { return Variant::Nothing(); }
  // Unsaved items have no EntryID and therefore all share the bare key "KEY-". An item's key
  // changes when it is first saved.
  std::string SearchKey(const Variant& item) override { return "KEY-" + runtime::StoredEntryID(item); }
};

struct FakePrefix : runtime::FieldPrefix {
  std::string Prefix() override { return "qv"; }
};

// A real client with the association code over the fakes.
class AssociationTest : public outlook::testing::ClientTest {
 protected:
  void SetUp() override {
    // The base has to run first, because the two lines below use the session it prepares. The
    // fakes are constructed before SetUp and so cannot receive it earlier.
    ClientTest::SetUp();
    links.session = session;
    objects.Application = Variant(ObjectPtr(session->App()));
  }

  // A new item of the client's kind (olContactItem ...), not saved.
  Variant New(std::int32_t type, const std::string& name = {}) {
    Variant item(ObjectPtr(session->App()->CreateItem(type)));
    // The name goes where FakeFieldCopying::Name looks for it: FullName for a contact, Subject for
    // other kinds. An empty name assigns nothing.
    if (!name.empty()) LetMember(item, type == outlook::olContactItem ? "FullName" : "Subject", Variant(name));
    return item;
  }
  // Saves directly and not through FakeSaves, so items prepared this way do not appear in
  // `saves.saved`.
  Variant Saved(std::int32_t type, const std::string& name) {
    Variant item = New(type, name);
    CallMember(item, "Save");
    return item;
  }
  // A wrapper of the item, answering as the item wrappers do.
  static FakePtr Wrapper(const Variant& item, const std::string& alias, const std::string& associatedAlias = {},
                         const Variant& associated = Variant::Nothing(), const std::string& type = "clsContactItem") {
    auto wrapper = runtime::test::FakeWrapper::Make(type);
    // ItemID is taken once, when the wrapper is made. For an item that is saved later it stays
    // empty and does not follow the new EntryID.
    wrapper->With("GetClassItem", item)
        .With("Alias", Variant(alias))
        .With("AssociatedAlias", Variant(associatedAlias))
        .With("Associated", associated)
        .With("ItemID", Variant(runtime::StoredEntryID(item)));
    return wrapper;
  }

  modQVL::ExecutionLog tracer;
  runtime::SessionObjects objects{Variant::Nothing()};
  InspectorSession inspectors;
  FakeIdentity identity;
  FakePrefix prefix;
  FakeFolderClasses folderClasses;
  FakeLinks links;
  FakeAssociationItems associationItems;
  FakeSaves saves;
  FakeFieldCopying copying;
  FakeFormControls controls;
  FakeActivation activation;
  FakeSystemAliases systemAliases;
  FakePropertyWriter properties;
  FakePump pump;
  FakeBoxes boxes;
  // Declared after the fakes it is built from. `links` is passed twice because it fills two of the
  // roles.
  AssociationCreation creation{
      {inspectors, identity, folderClasses, links, links, associationItems, saves, boxes, tracer}};
  // Takes `creation` as one of its parts and so has to be declared below it. Associations started
  // through either object are recorded by the same fakes.
  AssociationHelpers helpers{{creation, objects, identity, prefix, activation, systemAliases, folderClasses, links,
                              links, associationItems, controls, copying, saves, properties, pump, boxes, tracer}};
};

}  // namespace qv::inspectors::association_test
