/*
 * Supplies a fixture that runs the association creation, the link lists, the contact linking and
 * the key fields over real client items, with fakes a test can set at their edges. Creation and
 * link lists ask one folder model, which finds aliases by stored EntryID and classes by alias or
 * pair, so an entry added to its maps reaches both. The key fields are given a separate folder
 * model that knows no folder. Recording fakes keep their calls in the order made. The services are
 * handed one another as members, so a part has to be declared above those that use it.
 */
#pragma once
// The association items' tests: client items in folders of a real store
// (contacts, companies, tasks, an association folder), with the folder
// model, the store helpers, the association defaults, the form controls,
// the field lists and the history as fakes the tests set up.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "addin/links/association_items.h"
#include "addin/links/contact_linking.h"
#include "addin/links/contact_lookup.h"
#include "addin/links/key_fields.h"
#include "addin/links/link_list_rebuild.h"
#include "addin/links/link_lists.h"
#include "addin/links/test_support/links_session_fixture.h"
#include "addin/runtime/entry_ids.h"
#include "addin/runtime/event_log.h"
#include "addin/runtime/folder_aliases.h"
#include "addin/runtime/session_state.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/collection.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::links::test {

// The folder model: aliases by folder EntryID, classes by alias and by
// pair (either order), the association folder of a pair from its class.
struct FakeAssociationFolders : AssociationFolders, inspectors::FolderClassesByAlias {
  // Keyed by stored EntryID; a folder that is not registered reads as an empty alias and does not
  // fail.
  std::map<std::string, std::string> aliasById;
  std::map<std::string, Variant> classes;
  std::map<std::pair<std::string, std::string>, Variant> pairClasses;
  // A pair whose class has no folder.
  std::set<std::pair<std::string, std::string>> noFolder;
  // Holds aliases, not EntryIDs, of the folders reported as children of the system root. An item
  // is judged by the folder it lies in.
  std::set<std::string> topLevel;
  bool canCreate = true;
  // The folders in the order MessageCanCreate was asked about them, noted also when the answer is
  // no.
  std::vector<Variant> createAsked;

  // Takes a folder or an item. An object with both Parent and MessageClass counts as an item and
  // is replaced by its folder; a folder has a Parent too, so that member alone would not tell them
  // apart.
  std::string AliasOf(const Variant& folderOrItem) {
    Variant folder = folderOrItem;
    if (HasMember(folder, "Parent") && HasMember(folder, "MessageClass")) folder = GetMember(folder, "Parent");
    const auto it = aliasById.find(runtime::StoredEntryID(folder));
    return it == aliasById.end() ? std::string() : it->second;
  }
  // The order given is tried first, so if both orders are registered each finds its own class.
  // With only {Contacts, Companies} registered, asking for Companies and Contacts finds that one.
  Variant PairClass(const std::string& first, const std::string& second) {
    auto it = pairClasses.find({first, second});
    if (it == pairClasses.end()) it = pairClasses.find({second, first});
    return it == pairClasses.end() ? Variant::Nothing() : it->second;
  }
  std::string FolderAliasByItem(const Variant& item) override { return AliasOf(item); }
  // A second alias that is not empty asks for a pair and nothing else; there is no falling back to
  // the class of the first alias.
  Variant FolderClassByAlias(const std::string& first, const std::string& second) override {
    if (!second.empty()) return PairClass(first, second);
    const auto it = classes.find(first);
    return it == classes.end() ? Variant::Nothing() : it->second;
  }
  // The noFolder set is consulted before the class and in both orders, so a test can have a pair
  // whose class is found while its folder is not.
  Variant FolderByAlias(const std::string& first, const std::string& second) override {
    if (noFolder.count({first, second}) || noFolder.count({second, first})) return Variant::Nothing();
    const Variant cls = FolderClassByAlias(first, second);
    return cls.HoldsObject() ? GetMember(cls, "Folder") : Variant::Nothing();
  }
  // An unregistered folder turns into a lookup under an empty alias, which finds nothing unless a
  // test has put a class there.
  Variant FolderClassByFolder(const Variant& folder) override { return FolderClassByAlias(AliasOf(folder), ""); }
  Variant FolderClassByItem(const Variant& item) override { return FolderClassByAlias(AliasOf(item), ""); }
  std::string AliasByFolder(const Variant& folder) override { return AliasOf(folder); }
  bool IsChildOfSystemRoot(const Variant& folderOrItem) override { return topLevel.count(AliasOf(folderOrItem)) > 0; }
  bool MessageCanCreate(const Variant& folder) override {
    createAsked.push_back(folder);
    return canCreate;
  }
};

// Resolves a folder to itself and gives the same posting class whatever the folder, empty until a
// test sets it.
struct FakeAssociationStores : AssociationStoreFolders {
  std::string postingClass;
  Variant ResolveFolder(const Variant& folder) override { return folder; }
  std::string PostingFormClass(const Variant&) override { return postingClass; }
};

// Returns the stored EntryID unconverted, so the ids the services work with are formed like the
// keys of the folder model's and the wrappers' maps.
struct AssociationTestEntryIds : EntryIds {
  std::string SafeEntryID(const Variant& object) override { return runtime::StoredEntryID(object); }
};

// The folder model as the key fields of a linked item ask it: no alias, no
// class, no form.
struct AssociationTestKeyFolders : KeyFieldFolders, inspectors::FolderClassesByAlias, runtime::FolderAliases,
                                   runtime::ItemFolderAliases {
  std::string GetFolderAliasByItem(const Variant&) override { return {}; }
  std::string GetAliasByFolder(const Variant&) override { return {}; }
  Variant FolderClassByAlias(const std::string&, const std::string&) override { return Variant::Nothing(); }
  std::string GetFolderMessageClass(const Variant&) override { return {}; }
};

// IsAncestorFolder over the client's folder tree: the folder of `second`
// (an item stands for its folder) lies above the folder of `first`.
struct AssociationTestAncestry : FolderAncestry {
  // MessageClass marks an item here; an object without it is taken to be a folder and handed back
  // unchanged.
  static Variant FolderOf(const Variant& object) {
    return HasMember(object, "MessageClass") ? GetMember(object, "Parent") : object;
  }
  // Climbs from the folder of `first` and compares the stored EntryID of each parent with that of
  // `second`. The comparison begins at the parent, so a folder is not its own ancestor. With
  // `first` in Inbox/A/B and `second` being Inbox, the first pass moves up to A and the second
  // finds Inbox and answers true.
  bool IsAncestorFolder(const Variant& first, const Variant& second) override {
    const std::string above = runtime::StoredEntryID(FolderOf(second));
    Variant folder = FolderOf(first);
    // Limits the climb to 32 parents, so a chain that never ended would give false instead of
    // looping.
    for (int depth = 0; depth < 32; ++depth) {
      Variant parent = Variant::Nothing();
      if (!Try([&] { parent = GetMember(folder, "Parent"); }) || !parent.HoldsObject()) return false;
      // The parent of a store's top folder is the NameSpace, an object without an EntryID, so the
      // climb ends there.
      if (!HasMember(parent, "EntryID")) return false;
      if (runtime::StoredEntryID(parent) == above) return true;
      folder = parent;
    }
    return false;
  }
};

// The message pump; `during` runs on each pump, with the caller given.
struct AssociationTestPump : inspectors::MessagePump {
  // May be left empty, and a pump then does nothing. It runs in the middle of the code under test,
  // which lets a test change items between two of its steps.
  std::function<void(const Variant&)> during;
  void DoEvents(const Variant& caller) override {
    if (during) during(caller);
  }
};

struct FakeAssociationDefaults : AssociationItemDefaults {
  // Returned whatever the item or alias; the call is noted either way.
  bool answer = true;
  // Grows together with defaultFields, so the same index in both lists belongs to one call.
  std::vector<std::string> aliases;
  // Whether each call asked for the default fields too.
  std::vector<bool> defaultFields;
  bool AssociationDefaults(const Variant&, const std::string& alias, const Variant&, bool withDefaultFields) override {
    aliases.push_back(alias);
    defaultFields.push_back(withDefaultFields);
    return answer;
  }
};

// CDO messages opened as client items through the client's NameSpace.
struct NameSpaceMessageItems : MessageItems {
  explicit NameSpaceMessageItems(const runtime::SessionObjects& o) : objects(o) {}
  // Held by reference because Application is set in SetUp, after this object has been constructed;
  // it is read anew on each call.
  const runtime::SessionObjects& objects;
  // Counts attempts, since it is raised before the item is fetched.
  int calls = 0;
  Variant MapiMessage2OutlookItem(const Variant& message) override {
    ++calls;
    const Variant ns = CallMember(objects.Application, "GetNamespace", {Variant("MAPI")});
    // The store's id goes along with the item's, as the message may lie outside the default store.
    return CallMember(ns, "GetItemFromID", {GetMember(message, "ID"), GetMember(message, "StoreID")});
  }
};

// Controls asked for by name come from a map, while byTag and controlClass are returned for
// whatever tag or type is asked. Left unset, they answer Nothing, like a window without the
// control.
struct FakeWindowControls : AssociationWindowControls {
  std::map<std::string, Variant> byName;
  Variant byTag = Variant::Nothing();
  Variant controlClass = Variant::Nothing();
  Variant GetControlByName(const Variant&, const std::string& name) override {
    const auto it = byName.find(name);
    return it == byName.end() ? Variant::Nothing() : it->second;
  }
  Variant GetControlByTag(const Variant&, const std::string&, bool) override { return byTag; }
  Variant GetControlClassByTagAndType(const Variant&, const std::string&, const std::string&) override {
    return controlClass;
  }
};

// The values are read when asked, so a test can change them between two calls. The accounts alias
// starts as the one SetUp gives the companies folder.
struct FakeAssociationSettings : AssociationSettings {
  bool allowDuplicates = true;
  bool logFieldChanges = false;
  std::string accounts = "Companies";
  std::string version = "11.0";
  bool AllowDuplicateAssociations() override { return allowDuplicates; }
  bool LogFieldChanges() override { return logFieldChanges; }
  std::string AccountsAlias() override { return accounts; }
  std::string ClientVersion() override { return version; }
};

// Notes just the kind of copying asked for and copies nothing, so the items are not changed
// through it.
struct FakeFieldLists : inspectors::AssociationFieldWriters {
  std::vector<std::string> calls;
  void WriteAssociatedFields(const Variant&, const Variant&, const Variant&) override { calls.push_back("associated"); }
  void WriteAssociatingFields(const Variant&, const Variant&, const Variant&, bool, bool, bool) override {
    calls.push_back("associating");
  }
  void GiveAssociatingFields(const Variant&, const Variant&, const Variant&, bool, bool) override {
    calls.push_back("giving");
  }
};

// Keeps one list per call, with a field name and a new value for each change; folder, item and
// wrapper are not kept. A call without changes still adds an empty list.
struct FakeHistory : inspectors::FieldChangeHistory {
  std::vector<std::vector<std::pair<std::string, std::string>>> written;
  bool WriteFieldChanges(const Variant&, const Variant&, const Variant& changes, const Variant&) override {
    std::vector<std::pair<std::string, std::string>> rows;
    const std::int32_t count = GetMember(changes, "Count").ToLong();
    for (std::int32_t i = 1; i <= count; ++i) {
      const Variant change = CallMember(changes, "Item", {Variant(i)});
      rows.emplace_back(GetMember(change, "FieldName").ToString(), GetMember(change, "NewValue").Text());
    }
    written.push_back(rows);
    return true;
  }
};

// The folder model and the companies alias as the link lists ask them.
struct AssociationTestListFolders : LinkListFolders, runtime::FolderAliases, runtime::ItemFolderAliases {
  // Keeps references, so later changes to the folder model or the accounts alias are seen at once.
  // Both have to outlive this object, which their place above it in the fixture ensures.
  AssociationTestListFolders(FakeAssociationFolders& f, FakeAssociationSettings& s) : folders(f), settings(s) {}
  FakeAssociationFolders& folders;
  FakeAssociationSettings& settings;
  bool IsChildOfSystemRoot(const Variant& folder) override { return folders.IsChildOfSystemRoot(folder); }
  Variant FolderClassByFolder(const Variant& folder) override { return folders.FolderClassByFolder(folder); }
  std::string CompaniesAlias() override { return settings.AccountsAlias(); }
  std::string GetAliasByFolder(const Variant& folder) override { return folders.AliasByFolder(folder); }
  std::string GetFolderAliasByItem(const Variant& item) override { return folders.FolderAliasByItem(item); }
};

// The field attributes, noting the FileAs of each item they are applied to
// and the property name.
struct FakeFieldAttributes : inspectors::FieldAttributes {
  // An entry joins the two with a bar: a FileAs of "Acme" and the property "Color" give
  // "Acme|Color".
  std::vector<std::string> applied;
  void SetFieldAttributes(const Variant& item, const std::string& property) override {
    applied.push_back(GetMember(item, "FileAs").Text() + "|" + property);
  }
};

// The common save handler: saves the item (a wrapper's item), counting.
struct CountingSaves : inspectors::SaveHandler {
  int saves = 0;
  // Takes an item or a wrapper and knows the wrapper by its GetClassItem member. The count goes up
  // before the save, so a save that raises is counted too. The bool passed by reference is left as
  // it was.
  bool CommonSaveEventHandler(const Variant& itemOrWrapper, bool&) override {
    Variant item = itemOrWrapper;
    if (HasMember(item, "GetClassItem")) item = GetMember(item, "GetClassItem");
    ++saves;
    CallMember(item, "Save");
    return true;
  }
};

// One wrapper for the items a test names, by EntryID.
struct FakeOpenWrappers : runtime::OpenItems {
  std::map<std::string, Variant> byEntryId;
  // Matches by stored EntryID, so another reference to the same saved item finds the same wrapper.
  // The bool passed by reference is left as the caller set it.
  Variant WrapperOf(const Variant& item, bool&) override {
    const auto it = byEntryId.find(runtime::StoredEntryID(item));
    return it == byEntryId.end() ? Variant::Nothing() : it->second;
  }
};

class AssociationItemsTest : public LinksSessionTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A folder below the mailbox's top folder, registered under the alias.
  Variant MakeFolder(const std::string& name, std::int32_t type, const std::string& alias);
  // A clsFolder of an alias (its folder, "FullName"-named items unless a
  // default field is given).
  runtime::test::FakePtr MakeClass(const std::string& alias, const Variant& folder,
                                   const std::string& defaultField = {});
  // The association class of two aliases (first associating) in its folder.
  runtime::test::FakePtr MakePairClass(const std::string& first, const std::string& second, const Variant& folder);
  static Variant Aliases(const std::vector<std::string>& aliases);

  Variant NewContact(const Variant& folder, const std::string& fullName, const std::string& company = {});
  Variant NewTask(const Variant& folder, const std::string& subject);
  std::int32_t ItemCount(const Variant& folder);
  std::string Text(const Variant& item, const std::string& field);
  std::int32_t OutlookLinks(const Variant& item);

  Variant Create(const Variant& associating, const Variant& associated);

  // Made along with the fixture but handed to the session's objects in SetUp, after it has been
  // given its root folder.
  std::shared_ptr<runtime::test::FakeGeneral> general = runtime::test::FakeGeneral::Make();
  runtime::SessionState state;
  FakeAssociationFolders folderModel;
  FakeAssociationStores storeFolders;
  FakeAssociationDefaults defaults;
  NameSpaceMessageItems messages{objects};
  FakeWindowControls controls;
  FakeAssociationSettings settings;
  FakeFieldLists fieldLists;
  FakeHistory history;
  CountingSaves saves;
  FakeOpenWrappers wrappers;
  runtime::EventLog events;
  AssociationTestEntryIds entryIds;
  AssociationTestKeyFolders keyFolders;
  AssociationTestPump pump;
  AssociationTestAncestry ancestry;
  LinkRecords records{{fields, identity, objects, events, tracer, entryIds}};
  // One object fills four folder roles here. The field lists are the same recorder that the
  // creation below is given, so its calls can come from either service.
  KeyFields keyFields{
      {keyFolders, keyFolders, keyFolders, keyFolders, entryIds, fieldLists, fields, identity, parts.boxes, tracer}};
  // Shares the wrappers with the rebuild and the creation, so a wrapper a test adds there can be
  // found by all three.
  ContactLinking linking{{records, keyFields, entryIds, wrappers, pump, tracer}};
  AssociationTestListFolders listFolders{folderModel, settings};
  ItemLookupService lookup{tracer, objects};
  // The list folders are passed three times, once for each of the interfaces they implement.
  LinkLists lists{
      {records, lookup, fields, identity, entryIds, listFolders, listFolders, listFolders, messages, pump, tracer}};
  LinkListRebuild rebuild{{lists, fields, identity, messages, wrappers, pump, saves, prefix, tracer}};
  FakeFieldAttributes attributes;
  // Comes after the parts it is given, as it needs them constructed. The folder model appears
  // twice because it answers through two interfaces.
  AssociationItemCreation creation{{folderModel, folderModel, storeFolders, defaults, messages, controls, rebuild,
                                    attributes, settings, records, linking, entryIds, ancestry, fieldLists, history,
                                    wrappers, fields, identity, parts.boxes, state, tracer}};
  // One request serves the whole test; Create puts the two items in and passes it on.
  inspectors::AssociationItemRequest request;

  // Empty until SetUp, because the folders can be had only once the client session exists.
  Variant contacts;
  Variant companies;
  Variant tasks;
  Variant associationFolder;
  // These point to the same objects that the folder model hands out, so changing an answer on one
  // of them changes what the services see.
  runtime::test::FakePtr contactsClass;
  runtime::test::FakePtr companiesClass;
  runtime::test::FakePtr tasksClass;
  runtime::test::FakePtr pairClass;
};

}  // namespace qv::links::test
