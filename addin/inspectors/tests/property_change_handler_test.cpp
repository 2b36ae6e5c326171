// The shared reaction to a changed property, with the item, its links, its
// window's controls and the neighbours as fakes.
#include "addin/inspectors/property_change_handler.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "addin/runtime/test_support/fake_folder_class.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/collection.h"
#include "platform/automation/error.h"

namespace qv::inspectors {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakeWrapper;
using runtime::test::FakePtr;

// Runs CommonPropertyChangeEventHandler with fakes for the services it is built from, and checks
// what it writes to items, wrappers and user properties and what it asks of those services. A test
// builds folders, folder classes, items and a wrapper, sets the wrapper's mode or open flag, and
// calls Change with a property name. A folder has to be made before its folder class, which takes
// the folder from the shared map. The recording fakes live as long as the fixture, so a test that
// loops over rows clears what it counts per row.
Variant ChangeVar(const FakePtr& p) { return Variant(ObjectPtr(p)); }

struct ChangeTestBoxes : runtime::MessageBoxes {
  std::vector<std::pair<std::string, std::int32_t>> shown;
  // Answers 1 at once, so no test waits for a user; the text and the buttons are kept for the test
  // to compare.
  std::int32_t Show(const std::string& prompt, std::int32_t buttons, std::string&) override {
    shown.emplace_back(prompt, buttons);
    return 1;
  }
};

// Keeps only the field names, in the order they were logged; which item they belong to is not
// recorded.
struct ChangeTestLog : PropertyChangeLog {
  std::vector<std::string> fields;
  void LogFieldChanges(const Variant&, const std::string& field) override { fields.push_back(field); }
};

// Folders are fakes that carry their alias ("TestAlias") and the alias of the
// top-level folder above them ("TopAlias").
struct ChangeTestFolders : PropertyChangeFolders, FolderClassesByAlias, runtime::FolderAliases {
  // Both maps are keyed by alias but filled separately: Folder fills folders and FolderClass fills
  // classes. A folder without a class is therefore possible, and asking for its class gives
  // Nothing.
  std::map<std::string, Variant> classes;
  std::map<std::string, Variant> folders;
  Variant FolderClassByAlias(const std::string& alias, const std::string& second) override {
    EXPECT_EQ(second, "");
    auto it = classes.find(alias);
    return it == classes.end() ? Variant::Nothing() : it->second;
  }
  Variant FolderClassByItem(const Variant& item) override {
    // The item's class is found through its parent folder's alias, so an item must have a Parent
    // that carries TestAlias.
    return FolderClassByAlias(GetAliasByFolder(GetMember(item, "Parent")), "");
  }
  Variant FolderByAlias(const std::string& alias) override {
    auto it = folders.find(alias);
    return it == folders.end() ? Variant::Nothing() : it->second;
  }
  std::string GetAliasByFolder(const Variant& folder) override { return GetMember(folder, "TestAlias").ToString(); }
  // The top-level alias is a plain value on the parent folder, so a test can place a folder under
  // any top folder without building the tree.
  std::string TopLevelAlias(const Variant& item) override {
    return GetMember(GetMember(item, "Parent"), "TopAlias").ToString();
  }
};

// One object serves the handler as links, as linking and as item lookup, so a test sets up and
// reads all three roles in one place.
struct ChangeTestLinks : PropertyChangeLinks, ItemLinking, runtime::ItemLookup {
  // The fields follow the argument order of the call. In associating they do not say which item
  // gives its values; in giving, the first is the giver.
  struct Associating {
    Variant associated, item;
  };
  int recipients = 0;
  int users = 0;
  // One answer for every pair of items: a test sets it for the whole change and not for a single
  // link.
  bool linkExists = true;
  std::vector<Associating> associating;
  std::vector<std::string> attributes;
  std::map<std::string, Variant> byId;
  Variant recordset = Variant::Nothing();
  // Nothing means that no link is being added; with an item set, the handler writes the primary
  // keys of that item only.
  Variant adding = Variant::Nothing();
  // The save flag of each SafeItem call, in order, which shows whether the handler asked for the
  // item to be saved first.
  std::vector<bool> safeSaves;
  void LinkRecipients(const Variant&) override { ++recipients; }
  void LinkUsers(const Variant&, bool force) override {
    EXPECT_TRUE(force);
    ++users;
  }
  bool LinkExistsByID(const Variant&, const Variant&) override { return linkExists; }
  // The three flags are checked on each call and not recorded: empty values are written too,
  // existing ones are overwritten, and EntryIDs are not checked.
  void WriteAssociatingFields(const Variant&, const Variant& associated, const Variant& item, bool writeIfEmpty,
                              bool checkEntryId, bool overWrite) override {
    EXPECT_TRUE(writeIfEmpty);
    EXPECT_FALSE(checkEntryId);
    EXPECT_TRUE(overWrite);
    associating.push_back({associated, item});
  }
  // The copies whose direction the handler chose: giver first.
  std::vector<Associating> giving;
  void GiveAssociatingFields(const Variant&, const Variant& giver, const Variant& taker) override {
    giving.push_back({giver, taker});
  }
  void SetFieldAttributes(const Variant&, const std::string& property) override { attributes.push_back(property); }
  // The key is made from the EntryID, so CO1 gives SK-CO1 and a test can tell from a written key
  // which item it came from.
  std::string SearchKey(const Variant& item) override { return "SK-" + GetMember(item, "EntryID").ToString(); }
  Variant GetItemFromID(const std::string& id, const std::string& storeId) override {
    EXPECT_EQ(storeId, "") << "in the root folder's store";
    auto it = byId.find(id);
    return it == byId.end() ? Variant::Nothing() : it->second;
  }
  // Returns the very item it was given, so what the handler writes through the safe item lands on
  // the test's own object.
  Variant SafeItem(const Variant& item, bool save) override {
    safeSaves.push_back(save);
    return item;
  }
  Variant LinksRecordset(const Variant&) override { return recordset; }
  Variant LinkBeingAdded() override { return adding; }
  void AddLink(const Variant&, const Variant&) override { ADD_FAILURE() << "a change adds no link"; }
  void AddPrimaryLinks(const Variant&, const Variant&) override { ADD_FAILURE() << "a change adds no link"; }
};

struct ChangeTestControls : PropertyChangeControls {
  std::map<std::string, Variant> byTag;
  FakePtr viewControl = FakeObject::Make("IOVCtl");
  bool hasViewControl = true;
  std::vector<Variant> viewLoads;
  std::set<std::string> pickLists;
  std::vector<std::string> loaded;
  // Checks that the handler asks for one view control at most, and hands it over in a collection
  // as a window's control search would.
  Variant ControlsByType(const Variant&, const std::string& type, int max) override {
    EXPECT_EQ(type, "IOVCtl");
    EXPECT_EQ(max, 1);
    auto found = Collection::Create();
    if (hasViewControl) found->Add(ChangeVar(viewControl));
    return Variant(ObjectPtr(found));
  }
  // An unknown tag gives Nothing, so a test that registers no control runs the handler as for a
  // window without it.
  Variant ControlClassByTag(const Variant&, const std::string& tag) override {
    auto it = byTag.find(tag);
    return it == byTag.end() ? Variant::Nothing() : it->second;
  }
  void LoadViewControl(const Variant&, const Variant& control) override { viewLoads.push_back(control); }
  bool PickListExists(const std::string& name) override { return pickLists.count(name) > 0; }
  void LoadPickList(const Variant&, const std::string& name) override { loaded.push_back(name); }
};

struct ChangeTestSettings : PropertyChangeSettings {
  bool regardingByType = true;
  Variant recipient = Variant::Nothing();
  std::vector<std::string> resolved;
  int pumps = 0;
  bool LoadRegardingByType() override { return regardingByType; }
  std::string RegardingPickList() override { return "Regarding"; }
  // Only Users is given another alias, Staff. A handler that used the system name itself would
  // miss the tests' Staff folder.
  std::string SystemFolderAlias(const std::string& name) override { return name == "Users" ? "Staff" : name; }
  std::string CompanyFolderAlias() override { return "Companies"; }
  // The address is recorded before the answer is given, so an address that resolves to nothing is
  // counted as well.
  Variant ResolveRecipient(const std::string& address) override {
    resolved.push_back(address);
    return recipient;
  }
  void PumpMessages() override { ++pumps; }
};

// User properties by item and name.
struct ChangeTestFields : ItemUserFields {
  // Keyed by the item's address and the exact spelling of the name. The key does not keep the item
  // alive, so an entry has meaning only while its item exists.
  std::map<std::pair<const Object*, std::string>, Variant> values;
  bool HasUserProperty(const Variant& item, const std::string& name) override {
    return values.count({item.AsObject().get(), name}) > 0;
  }
  // A missing property reads as an empty string, just as an empty one does; only HasUserProperty
  // tells the two apart.
  Variant FieldValue(const Variant& item, const std::string& name) override {
    auto it = values.find({item.AsObject().get(), name});
    return it == values.end() ? Variant(std::string()) : it->second;
  }
  // Writing creates the property when the item lacks it, so a write that should not have happened
  // shows up in HasUserProperty.
  void WriteUserProperty(const Variant& item, const std::string& name, const Variant& value) override {
    values[{item.AsObject().get(), name}] = value;
  }
};

// User property names in the tests start with this prefix, as in qvParentSearchKey.
struct ChangeTestPrefix : runtime::FieldPrefix {
  std::string Prefix() override { return "qv"; }
};

// One link of an item: its item, or the error reading it raises.
struct ChangeLinkEntry {
  Variant item = Variant::Nothing();
  // Any value other than 0 is raised when the link's Item is read; with 0 the item is returned,
  // even if it is Nothing.
  std::int32_t error = 0;
  std::string description;
};
using ChangeLinkList = std::shared_ptr<std::vector<ChangeLinkEntry>>;

ChangeLinkEntry ChangeLinkedTo(const FakePtr& item) { return {Variant(ObjectPtr(item)), 0, std::string()}; }
// Error 0 opens nothing (the link's Item is Nothing).
ChangeLinkEntry ChangeUnreadable(std::int32_t error, const std::string& description) {
  return {Variant::Nothing(), error, description};
}

// The collection reads the shared list on each call, so a link the handler removes is gone from
// its next Count and from the list the test holds.
FakePtr ChangeLinks(const ChangeLinkList& entries) {
  auto links = FakeObject::Make("Links");
  links->WithGetter("Count", [entries](Args&) { return Variant::Long(static_cast<std::int32_t>(entries->size())); });
  links->WithGetter("Item", [entries](Args& a) {
    const auto i = static_cast<std::size_t>(a.at(0).ToLong());
    // Positions start at 1, as in Outlook's collections; 0 and anything above the count raise an
    // error.
    if (i < 1 || i > entries->size()) Raise(err::SubscriptOutOfRange, "Links");
    // The entry is copied, so a link already handed out keeps its item even after Remove has
    // shifted the list.
    ChangeLinkEntry entry = (*entries)[i - 1];
    auto link = FakeObject::Make("Link");
    // The error comes from the link's Item and not from the collection, so the handler already
    // holds the link and its position when the read fails.
    link->WithGetter("Item", [entry](Args&) -> Variant {
      if (entry.error != 0) Raise(entry.error, "Link", entry.description);
      return entry.item;
    });
    return ChangeVar(link);
  });
  // Position 1 erases the first element, and the links behind it move down by one. A walk that
  // removes links has to allow for that or it skips the next one.
  links->WithGetter("Remove", [entries](Args& a) {
    entries->erase(entries->begin() + (a.at(0).ToLong() - 1));
    return Variant();
  });
  return links;
}

class PropertyChangeHandlerTest : public runtime::test::RuntimeTest {
 protected:
  FakePtr Folder(const std::string& alias, const std::string& topAlias) {
    auto folder = FakeObject::Make("MAPIFolder");
    folder->With("TestAlias", Variant(alias)).With("TopAlias", Variant(topAlias)).With("StoreID", Variant("ST"));
    auto blanks = FakeObject::Make("Items");
    // A plain pointer, because the folder holds Items and Items holds this getter; a shared
    // pointer captured here would keep the folder alive for good. The new item gets its shared
    // pointer to the folder when Add is called.
    auto* raw = folder.get();
    blanks->WithGetter("Add", [raw](Args&) {
      auto blank = FakeObject::Make("ContactItem");
      // An empty EntryID marks the item as never saved, which is how a blank is told from a stored
      // item.
      blank->With("EntryID", Variant("")).With("Parent", Variant(raw->shared_from_this()));
      return ChangeVar(blank);
    });
    folder->With("Items", ChangeVar(blanks));
    // Making a folder also registers it under its alias, where FolderByAlias and FolderClass look
    // for it.
    folders.folders[alias] = ChangeVar(folder);
    return folder;
  }
  FakePtr FolderClass(const std::string& alias, bool linksToolBar = false) {
    auto fc = runtime::test::FakeFolderClass::Make();
    fc->With("FolderAlias", Variant(alias));
    fc->LinksToolBar = linksToolBar;
    // The class gets its Folder only if a folder of that alias exists already, so the order of the
    // two calls matters.
    if (folders.folders.count(alias)) fc->With("Folder", folders.folders[alias]);
    folders.classes[alias] = ChangeVar(fc);
    return fc;
  }
  FakePtr Item(const std::string& type, const std::string& messageClass, const std::string& entryId,
               const FakePtr& folder, const std::string& name = {}) {
    auto item = FakeObject::Make(type);
    item->With("MessageClass", Variant(messageClass)).With("EntryID", Variant(entryId));
    // The name serves as both FullName and Subject, so a contact and a task can be named by the
    // same argument; left out, both are empty.
    item->With("Parent", ChangeVar(folder)).With("FullName", Variant(name)).With("Subject", Variant(name));
    item->With("Links", ChangeVar(ChangeLinks(std::make_shared<std::vector<ChangeLinkEntry>>())));
    item->With("BusinessAddressCity", Variant("")).With("BusinessAddressState", Variant(""));
    item->With("Sensitivity", Variant::Long(0)).With("Email1Address", Variant("")).With("Type", Variant(""));
    return item;
  }
  // Replaces the item's whole Links collection and returns the list behind it, so a test can count
  // the links that remain after a change.
  ChangeLinkList LinkTo(const FakePtr& item, std::vector<ChangeLinkEntry> entries) {
    auto list = std::make_shared<std::vector<ChangeLinkEntry>>(std::move(entries));
    item->With("Links", ChangeVar(ChangeLinks(list)));
    return list;
  }
  FakePtr Wrapper(const std::string& type, const std::string& alias, const FakePtr& item) {
    auto wrapper = runtime::test::FakeWrapper::Make(type);
    // A wrapper starts as open and with no mode set; tests for a window that is still opening have
    // to turn OpenEvent off.
    wrapper->With("Alias", Variant(alias)).With("OpenEvent", Variant(true)).With("EventManager", Variant(""));
    wrapper->With("GetClassItem", ChangeVar(item)).With("Controls", Variant(ObjectPtr(Collection::Create())));
    wrapper->With("Associated", Variant::Nothing()).With("AssociatedAlias", Variant(""));
    wrapper->With("Subjects", Variant::Long(0));
    // The getter below is stored in the wrapper itself, so it holds a plain pointer and not a
    // shared one that would form a cycle.
    auto* raw = wrapper.get();
    wrapper->WithGetter("SetSubject", [raw](Args&) {
      // Counts the calls of SetSubject in a property of the wrapper, where the test can read it
      // like any other value.
      raw->With("Subjects", Variant::Long(raw->Value("Subjects").ToLong() + 1));
      return Variant();
    });
    return wrapper;
  }
  void Change(const std::string& property, const FakePtr& wrapper, const Variant& bar = Variant::Nothing()) {
    handler.CommonPropertyChangeEventHandler(property, ChangeVar(wrapper), bar);
  }

  ChangeTestBoxes shown;
  ChangeTestLog log;
  ChangeTestFolders folders;
  ChangeTestLinks links;
  ChangeTestControls controls;
  ChangeTestSettings settings;
  ChangeTestFields fields;
  ChangeTestPrefix prefix;
  // Built last, from fakes declared above it. folders and links each fill three slots, so what the
  // handler does through one interface is visible through the others.
  PropertyChangeHandler handler{
      {log, folders, folders, folders, links, links, links, controls, settings, fields, prefix, shown, tracer}};
};

TEST_F(PropertyChangeHandlerTest, TheAliasAndTheWrappersModeDecideHowFarTheHandlerGoes) {
  // The mode is put into the wrapper's EventManager; logged and attributes tell how far the
  // handler got before it stopped.
  struct Row {
    const char* alias;
    const char* mode;
    const char* property;
    std::vector<std::string> logged;
    bool attributes;
  };
  // An empty alias stops even the logging. A change of Email1Address under Close is still logged
  // but gets no attributes, so logging comes before the check of the mode. The logged name swaps
  // the ending for DisplayName and keeps the rest as passed: email3ADDRESS gives
  // email3DisplayName. Under log links only, Links still gets its attributes while FullName does
  // not. NO ATTRIBUTES counts only in capitals: the same words in small letters change nothing.
  const std::vector<Row> rows = {
      {"", "", "Email1Address", {}, false},
      {"Contacts", "", "Email2Address", {"Email2DisplayName"}, true},
      {"Contacts", "", "email3ADDRESS", {"email3DisplayName"}, true},
      {"Contacts", "", "FullName", {}, true},
      {"Contacts", "Send", "FullName", {}, false},
      {"Contacts", "SAVE AND CLOSE", "FullName", {}, false},
      {"Contacts", "Close", "Email1Address", {"Email1DisplayName"}, false},
      {"Contacts", "no propertychange", "FullName", {}, false},
      {"Contacts", "log links only", "FullName", {}, false},
      {"Contacts", "log links only", "Links", {}, true},
      {"Contacts", "NO ATTRIBUTES", "FullName", {}, false},
      {"Contacts", "no attributes", "FullName", {}, true},
      {"Contacts", "Write", "FullName", {}, true},
  };
  auto folder = Folder("Contacts", "Contacts");
  for (const auto& row : rows) {
    // Both recorders are emptied for each row, since the checks below compare whole lists and
    // counts.
    log.fields.clear();
    links.attributes.clear();
    auto wrapper = Wrapper("clsContactItem", row.alias, Item("ContactItem", "IPM.Contact", "C1", folder));
    wrapper->With("EventManager", Variant(row.mode));
    Change(row.property, wrapper);
    EXPECT_EQ(log.fields, row.logged) << row.alias << "/" << row.mode << "/" << row.property;
    EXPECT_EQ(links.attributes.size(), row.attributes ? 1u : 0u) << row.alias << "/" << row.mode << "/" << row.property;
  }
}

TEST_F(PropertyChangeHandlerTest, ABusinessCityTypedWithItsStateIsSplitAtTheComma) {
  struct Row {
    const char* typed;
    const char* city;
    const char* state;
  };
  // The text is split only with a space after the comma and only with a single comma. Boston, MA
  // leaves Boston as the city and puts MA into the state with its leading space; Boston,MA and the
  // text with two commas stay whole, and the state stays empty.
  const std::vector<Row> rows = {
      {"Boston, MA", "Boston", " MA"},
      {"Boston,MA", "Boston,MA", ""},
      {"Boston, MA, USA", "Boston, MA, USA", ""},
      {"Boston", "Boston", ""},
  };
  auto folder = Folder("Contacts", "Contacts");
  for (const auto& row : rows) {
    auto item = Item("ContactItem", "IPM.Contact", "C1", folder);
    item->With("BusinessAddressCity", Variant(row.typed));
    Change("BusinessAddressCity", Wrapper("clsContactItem", "Contacts", item));
    EXPECT_EQ(item->Value("BusinessAddressCity").ToString(), row.city) << row.typed;
    EXPECT_EQ(item->Value("BusinessAddressState").ToString(), row.state) << row.typed;
  }
}

TEST_F(PropertyChangeHandlerTest, AUserEntryWithoutANameTakesTheNameItsAddressResolvesTo) {
  struct Row {
    const char* alias;
    const char* property;
    const char* fullName;
    bool resolves;
    const char* after;
  };
  // Four conditions have to hold together: the Staff alias, the property name in exactly this
  // case, an empty FullName and an address that resolves. Each row after the first breaks one of
  // them and leaves the name as it was.
  const std::vector<Row> rows = {
      {"Staff", "Email1Address", "", true, "Ann Lee"},
      {"Staff", "Email1Address", "Bob", true, "Bob"},
      {"Staff", "Email1Address", "", false, ""},
      {"Contacts", "Email1Address", "", true, ""},
      {"Staff", "email1address", "", true, ""},
  };
  auto folder = Folder("Staff", "Staff");
  auto recipient = FakeObject::Make("Recipient");
  recipient->With("Name", Variant("Ann Lee"));
  for (const auto& row : rows) {
    settings.recipient = row.resolves ? ChangeVar(recipient) : Variant::Nothing();
    auto item = Item("ContactItem", "IPM.Contact", "U1", folder, row.fullName);
    item->With("Email1Address", Variant("ann@example.com"));
    Change(row.property, Wrapper("clsContactItem", row.alias, item));
    EXPECT_EQ(item->Value("FullName").ToString(), row.after) << row.alias << " " << row.property;
  }
  // Only the first and third rows reach the resolver. The others are turned away before it by the
  // existing name, the alias or the spelling of the property, so no address is looked up for
  // nothing.
  EXPECT_EQ(settings.resolved, (std::vector<std::string>{"ann@example.com", "ann@example.com"}));
  // The item is asked for with saving on in both rows that resolve, also in the one where no name
  // comes back.
  EXPECT_EQ(links.safeSaves, (std::vector<bool>{true, true}));
}

TEST_F(PropertyChangeHandlerTest, MarkingAnItemPrivateWarnsOnce) {
  auto folder = Folder("Contacts", "Contacts");
  auto item = Item("ContactItem", "IPM.Contact", "C1", folder);
  auto wrapper = Wrapper("clsContactItem", "Contacts", item);
  // Item sets Sensitivity to 0, so the first change has nothing to warn about; the warning depends
  // on the value and not on the change alone.
  Change("Sensitivity", wrapper);
  EXPECT_TRUE(shown.shown.empty());
  item->With("Sensitivity", Variant::Long(2));
  Change("Sensitivity", wrapper);
  // The same wrapper sees the property twice, the second time in small letters, and the two
  // changes together give one box.
  Change("sensitivity", wrapper);
  ASSERT_EQ(shown.shown.size(), 1u);
  EXPECT_EQ(shown.shown[0].first, kPrivateItemWarning);
  EXPECT_EQ(shown.shown[0].second, 48);
}

TEST_F(PropertyChangeHandlerTest, TheLinksComboListsTheLinkedItemsByNameWithTheirKeys) {
  auto tasks = Folder("Tasks", "Tasks");
  auto contacts = Folder("Contacts", "Contacts");
  // The combo is filled for a folder class whose LinksToolBar is on; FolderClass leaves it off
  // unless told otherwise.
  FolderClass("Tasks", true);
  auto smith = Item("ContactItem", "IPM.Contact", "S1", contacts, "Smith (Home)");
  auto adams = Item("ContactItem", "IPM.Contact", "A1", contacts, "Adams");
  auto nameless = Item("ContactItem", "IPM.Contact", "N1", contacts, "");
  auto task = Item("TaskItem", "IPM.Task", "T1", tasks, "");
  // Four links, two of which cannot be listed: one item has no name and one cannot be read. The
  // remaining names are out of order on purpose, to show the sorting.
  LinkTo(task, {ChangeLinkedTo(smith), ChangeLinkedTo(nameless), ChangeUnreadable(err::E_FAIL, "busy"),
                ChangeLinkedTo(adams)});

  auto box = FakeObject::Make("CommandBarComboBox");
  // An entry from an earlier fill, which has to be gone afterwards: the combo is cleared and not
  // added to.
  auto list = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"old entry"});
  box->With("Text", Variant("Adams")).With("ListIndex", Variant::Long(0));
  box->WithGetter("Clear", [list](Args&) { list->clear(); return Variant(); });
  box->WithGetter("AddItem", [list](Args& a) { list->push_back(a.at(0).ToString()); return Variant(); });
  box->WithGetter("ListCount", [list](Args&) { return Variant::Long(static_cast<std::int32_t>(list->size())); });
  auto combo = FakeWrapper::Make("clsCommandBarComboBox");
  combo->With("GetClassItem", ChangeVar(box)).With("Tag", Variant::Nothing());
  // The handler finds the combo by this tag; the wrapper returned holds the box itself behind
  // GetClassItem.
  controls.byTag["Links"] = ChangeVar(combo);

  Change("Links", Wrapper("clsTaskItem", "Tasks", task));
  // The names are sorted, and the part in brackets is cut from what is shown: Smith (Home) is
  // listed as Smith.
  EXPECT_EQ(*list, (std::vector<std::string>{"Adams", "Smith"}));
  Variant tags = combo->Value("Tag");
  ASSERT_EQ(GetMember(tags, "Count").ToLong(), 2);
  // Each tag holds name, EntryID and StoreID, joined by semicolons, at the same position as its
  // entry in the box. The name is the full one, so Smith (Home) can still be told from another
  // Smith although the box shows only Smith.
  EXPECT_EQ(CallMember(tags, "Item", {Variant::Long(1)}).ToString(), "Adams;A1;ST");
  EXPECT_EQ(CallMember(tags, "Item", {Variant::Long(2)}).ToString(), "Smith (Home);S1;ST");
  EXPECT_EQ(box->Value("Text").ToString(), "Adams");
  EXPECT_EQ(box->Value("ListIndex").ToLong(), 1);
  // One pump for each of the four links, the two that are not listed included.
  EXPECT_EQ(settings.pumps, 4);
}

TEST_F(PropertyChangeHandlerTest, AContactsLinksComboIsFilledFromItsLinkRecordset) {
  auto contacts = Folder("Contacts", "");
  FolderClass("Contacts", true);
  auto smith = Item("ContactItem", "IPM.Contact", "S1", contacts, "Smith");
  links.byId["S1"] = ChangeVar(smith);
  // A company has no full name and, in the store, no subject: it is listed
  // by its company name.
  auto acme = Item("ContactItem", "IPM.Contact", "A1", contacts);
  acme->With("CompanyName", Variant("Acme Ltd"));
  links.byId["A1"] = ChangeVar(acme);
  // The recordset gives EntryIDs only, and each is turned into an item through byId. GONE has no
  // entry there, so its row has to be passed over without ending the walk.
  auto rows = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"S1", "A1", "GONE"});
  // MoveNext and the field's Value share this position, so the one Field object always shows the
  // current row.
  auto position = std::make_shared<std::size_t>(0);
  auto field = FakeObject::Make("Field");
  field->WithGetter("Value", [rows, position](Args&) { return Variant((*rows)[*position]); });
  auto fieldList = FakeObject::Make("Fields");
  fieldList->With("Item", ChangeVar(field));
  auto recordset = FakeObject::Make("Recordset");
  // The fake offers a count but no end-of-file flag, so the handler has to stop after RecordCount
  // rows; there is no value to read behind the last one.
  recordset->With("RecordCount", Variant::Long(3)).With("Fields", ChangeVar(fieldList));
  recordset->WithGetter("MoveNext", [position](Args&) { ++*position; return Variant(); });
  links.recordset = ChangeVar(recordset);

  auto box = FakeObject::Make("CommandBarComboBox");
  auto list = std::make_shared<std::vector<std::string>>();
  box->With("Text", Variant("")).With("ListIndex", Variant::Long(0));
  box->WithGetter("Clear", [list](Args&) { list->clear(); return Variant(); });
  box->WithGetter("AddItem", [list](Args& a) { list->push_back(a.at(0).ToString()); return Variant(); });
  box->WithGetter("ListCount", [list](Args&) { return Variant::Long(static_cast<std::int32_t>(list->size())); });
  auto combo = FakeWrapper::Make("clsCommandBarComboBox");
  combo->With("GetClassItem", ChangeVar(box)).With("Tag", Variant::Nothing());
  controls.byTag["Links"] = ChangeVar(combo);

  // This contact's own Links collection is empty, so the names in the box can only have come from
  // the recordset.
  auto contact = Item("ContactItem", "IPM.Contact", "C1", contacts, "Ann");
  Change("Links", Wrapper("clsContactItem", "Contacts", contact));
  EXPECT_EQ(*list, (std::vector<std::string>{"Acme Ltd", "Smith"}));
  // All three rows were stepped through, although only two of them gave an entry.
  EXPECT_EQ(*position, 3u);
  // The box had no text to keep, and the first entry is selected.
  EXPECT_EQ(box->Value("ListIndex").ToLong(), 1);
}

// The links the associated-item search meets, and what it does with them.
TEST_F(PropertyChangeHandlerTest, TheAssociatedItemSearchDropsOnlyTheLinksWhoseItemIsGone) {
  auto contacts = Folder("Contacts", "Contacts");
  auto companies = Folder("Companies", "Companies");
  FolderClass("Contacts");
  FolderClass("Companies");
  auto acme = Item("ContactItem", "IPM.Contact.Company", "CO1", companies, "Acme");
  auto colleague = Item("ContactItem", "IPM.Contact", "C9", contacts, "Bob");
  struct Row {
    const char* name;
    std::vector<ChangeLinkEntry> links;
    bool found;
    std::size_t linksLeft;
  };
  // A read that fails for some other reason says nothing about the item, so this link must survive
  // the search; the two errors below mean that the item no longer exists.
  const ChangeLinkEntry busy = ChangeUnreadable(err::E_FAIL, "The server is not available.");
  const ChangeLinkEntry moved = ChangeUnreadable(err::MAPI_E_OBJECT_DELETED, "The item has been moved or deleted.");
  const ChangeLinkEntry notFound = ChangeUnreadable(err::MAPI_E_NOT_FOUND, "The operation failed.");
  // No error is raised, but the link's Item is Nothing; the search treats that like a missing
  // item.
  const ChangeLinkEntry opensNothing = ChangeUnreadable(0, "");
  // The third row starts with four links. The colleague is in another top folder and is kept, the
  // two missing ones are removed one after the other, and acme is found behind them, which leaves
  // two. Two removals in a row also show that the search does not skip the link that moves into
  // the freed place.
  const std::vector<Row> rows = {
      {"a link that cannot be read now is kept", {busy, ChangeLinkedTo(acme)}, true, 2},
      {"a moved item's link goes", {moved, ChangeLinkedTo(acme)}, true, 1},
      {"a missing item's link goes", {ChangeLinkedTo(colleague), notFound, opensNothing, ChangeLinkedTo(acme)}, true, 2},
      {"no link of the top-level folder", {busy, ChangeLinkedTo(colleague)}, false, 2},
  };
  for (const auto& row : rows) {
    // The item lies in the Companies folder, so the search looks for a linked item whose top
    // folder is Companies; the wrapper's own alias, Contacts, does not decide that.
    auto item = Item("ContactItem", "IPM.Contact", "C1", companies, "Ann");
    auto left = LinkTo(item, row.links);
    auto wrapper = Wrapper("clsContactItem", "Contacts", item);
    Change("Links", wrapper);
    EXPECT_EQ(left->size(), row.linksLeft) << row.name;
    if (row.found) {
      EXPECT_EQ(wrapper->Value("Associated").AsObject(), ObjectPtr(acme)) << row.name;
      // The alias of the folder in which the item was found is stored along with the item itself.
      EXPECT_EQ(wrapper->Value("AssociatedAlias").ToString(), "Companies") << row.name;
    } else {
      EXPECT_FALSE(wrapper->Value("Associated").AsObject()) << row.name;
    }
  }
}

TEST_F(PropertyChangeHandlerTest, AnAssociatedItemStaysOnlyWhileItIsLinkedUnderTheSameTopFolder) {
  auto companies = Folder("Companies", "Companies");
  auto others = Folder("Others", "Others");
  FolderClass("Contacts");
  FolderClass("Companies");
  auto acme = Item("ContactItem", "IPM.Contact.Company", "CO1", companies, "Acme");
  // Its top folder is Others while the contact's is Companies, so it cannot stay associated,
  // however firmly it is linked.
  auto elsewhere = Item("ContactItem", "IPM.Contact", "X1", others, "Far");
  struct Row {
    const char* name;
    FakePtr associated;
    bool linked;
    FakePtr listed;
    FakePtr after;
  };
  // The second row loses its item because the link is gone and no other is listed. In the third
  // the item is both linked and listed, yet its top folder rules it out. In the fourth the old
  // item is given up at first and then found again by the search through the listed links.
  const std::vector<Row> rows = {
      {"linked under the same folder", acme, true, nullptr, acme},
      {"no longer linked", acme, false, nullptr, nullptr},
      {"under another folder", elsewhere, true, elsewhere, nullptr},
      {"no longer linked, but listed", acme, false, acme, acme},
  };
  for (const auto& row : rows) {
    links.linkExists = row.linked;
    auto item = Item("ContactItem", "IPM.Contact", "C1", companies, "Ann");
    LinkTo(item, row.listed ? std::vector<ChangeLinkEntry>{ChangeLinkedTo(row.listed)} : std::vector<ChangeLinkEntry>{});
    auto wrapper = Wrapper("clsContactItem", "Contacts", item);
    wrapper->With("Associated", ChangeVar(row.associated));
    Change("Links", wrapper);
    // A null in the row means that the wrapper should end with no associated item, so it is
    // compared as an empty pointer.
    EXPECT_EQ(wrapper->Value("Associated").AsObject(), row.after ? ObjectPtr(row.after) : ObjectPtr()) << row.name;
  }
}

TEST_F(PropertyChangeHandlerTest, AnOpenAppointmentTakesItsFirstLinkAsItsAssociatedItem) {
  auto calendar = Folder("Appointments", "Appointments");
  auto contacts = Folder("Contacts", "Contacts");
  FolderClass("Appointments");
  auto ann = Item("ContactItem", "IPM.Contact", "C1", contacts, "Ann");
  auto bob = Item("ContactItem", "IPM.Contact", "C2", contacts, "Bob");
  auto appointment = Item("AppointmentItem", "IPM.Appointment", "AP1", calendar);
  // Both links lead to contacts outside the appointment's own top folder. An appointment takes its
  // first link all the same, so the rule that binds contacts to one top folder does not apply to
  // it.
  LinkTo(appointment, {ChangeLinkedTo(ann), ChangeLinkedTo(bob)});
  auto wrapper = Wrapper("clsAppointmentItem", "Appointments", appointment);
  Change("Links", wrapper);
  EXPECT_EQ(wrapper->Value("Associated").AsObject(), ObjectPtr(ann));
  EXPECT_EQ(wrapper->Value("Subjects").ToLong(), 1);
  ASSERT_EQ(links.associating.size(), 1u);
  // The appointment is passed first and the linked contact second. For a contact with a stored
  // company it is the other way round: the company comes first.
  EXPECT_EQ(links.associating[0].associated.AsObject(), ObjectPtr(appointment));
  EXPECT_EQ(links.associating[0].item.AsObject(), ObjectPtr(ann));

  // The wrapper still holds Ann from the change before; with no links left, she has to be taken
  // off it.
  LinkTo(appointment, {});
  Change("Links", wrapper);
  EXPECT_FALSE(wrapper->Value("Associated").AsObject());
}

TEST_F(PropertyChangeHandlerTest, WithoutAnAssociatedItemABlankItemEmptiesTheAssociatingFields) {
  // Contacts is placed under the top folder Companies, so a contact's associated item is looked
  // for among the companies.
  auto contacts = Folder("Contacts", "Companies");
  auto companies = Folder("Companies", "Companies");
  FolderClass("Contacts");
  FolderClass("Companies");
  // A new contact: the copy itself takes the blank company, which has no
  // EntryID, for the giver.
  auto fresh = Item("ContactItem", "IPM.Contact", "", contacts, "Bea");
  auto freshWrapper = Wrapper("clsContactItem", "Contacts", fresh);
  // Without an associated item, this alias tells the handler in which folder the blank item is to
  // be made.
  freshWrapper->With("AssociatedAlias", Variant("Companies"));
  Change("Links", freshWrapper);
  ASSERT_EQ(links.associating.size(), 1u);
  EXPECT_EQ(links.associating[0].associated.AsObject(), ObjectPtr(fresh));
  // The blank has no name or EntryID to know it by, so it is recognised by its parent, the folder
  // whose Items.Add made it.
  EXPECT_EQ(GetMember(GetMember(links.associating[0].item, "Parent"), "TestAlias").ToString(), "Companies");
  EXPECT_TRUE(links.giving.empty());

  // A saved contact would be the giver of that copy and keep what its
  // associated item gave: when it no longer links the one it had, the
  // handler has the blank give its empty values to it.
  auto others = Folder("Others", "Others");
  auto gone = Item("ContactItem", "IPM.Contact.Company", "CO9", companies, "Gone");
  auto elsewhere = Item("ContactItem", "IPM.Contact.Company", "CO8", others, "Elsewhere");
  struct SavedRow {
    const char* what;
    FakePtr before;  // the wrapper's associated item before the change
    bool linked;     // whether the contact still links it
    bool gives;
  };
  // Each row ends without an associated item, but only the last empties the contact's fields. In
  // the first there was nothing to lose, and in the second the link still exists, so neither may
  // wipe values the contact holds.
  const std::vector<SavedRow> rows = {
      {"one that never had an associated item keeps its fields", nullptr, false, false},
      {"one whose associated item is still linked, under another top folder, keeps them", elsewhere, true, false},
      {"one that no longer links its associated item has them emptied", gone, false, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    links.associating.clear();
    links.giving.clear();
    links.linkExists = row.linked;
    auto contact = Item("ContactItem", "IPM.Contact", "C1", contacts, "Ann");
    // An old key is set in each row, because the parent key has to be emptied in all three, also
    // where the other fields are kept.
    fields.WriteUserProperty(ChangeVar(contact), "qvParentSearchKey", Variant("OLD"));
    auto wrapper = Wrapper("clsContactItem", "Contacts", contact);
    wrapper->With("AssociatedAlias", Variant("Companies"));
    if (row.before) wrapper->With("Associated", ChangeVar(row.before));
    Change("Links", wrapper);
    EXPECT_FALSE(wrapper->Value("Associated").AsObject());
    EXPECT_EQ(fields.FieldValue(ChangeVar(contact), "qvParentSearchKey").ToString(), "");
    if (row.gives) {
      // The two ways exclude each other: when the blank gives its values, the general copy must
      // not run as well, since it would take the saved contact for the giver.
      EXPECT_TRUE(links.associating.empty());
      ASSERT_EQ(links.giving.size(), 1u);
      EXPECT_EQ(GetMember(GetMember(links.giving[0].associated, "Parent"), "TestAlias").ToString(), "Companies");
      EXPECT_TRUE(GetMember(links.giving[0].associated, "EntryID").Text().empty()) << "the blank is never saved";
      EXPECT_EQ(links.giving[0].item.AsObject(), ObjectPtr(contact));
    } else {
      EXPECT_TRUE(links.giving.empty());
      ASSERT_EQ(links.associating.size(), 1u);
      EXPECT_EQ(links.associating[0].associated.AsObject(), ObjectPtr(contact)) << "the copy's own choice";
    }
  }
  links.linkExists = true;
  auto contact = Item("ContactItem", "IPM.Contact", "C1", contacts, "Ann");
  fields.WriteUserProperty(ChangeVar(contact), "qvParentSearchKey", Variant("OLD"));
  auto wrapper = Wrapper("clsContactItem", "Contacts", contact);

  // A stored associated company gives its fields to the contact.
  auto acme = Item("ContactItem", "IPM.Contact.Company", "CO1", companies, "Acme");
  links.associating.clear();
  // The company is set on the wrapper and is also linked under the right top folder, so it stays
  // and the fields are copied from it.
  wrapper->With("Associated", ChangeVar(acme));
  LinkTo(contact, {ChangeLinkedTo(acme)});
  Change("Links", wrapper);
  ASSERT_EQ(links.associating.size(), 1u);
  EXPECT_EQ(links.associating[0].associated.AsObject(), ObjectPtr(acme));
  EXPECT_EQ(links.associating[0].item.AsObject(), ObjectPtr(contact));
  // The old key is replaced by the company's own: EntryID CO1 gives SK-CO1.
  EXPECT_EQ(fields.FieldValue(ChangeVar(contact), "qvParentSearchKey").ToString(), "SK-CO1");
}

TEST_F(PropertyChangeHandlerTest, AWindowNotYetOpenedLooksForNoAssociatedItem) {
  auto contacts = Folder("Contacts", "Contacts");
  FolderClass("Contacts");
  auto contact = Item("ContactItem", "IPM.Contact", "C1", contacts, "Ann");
  auto wrapper = Wrapper("clsContactItem", "Contacts", contact);
  // Wrapper makes an open window, so the flag has to be turned off; an open contact without an
  // associated item would have its fields written.
  wrapper->With("OpenEvent", Variant(false));
  Change("Links", wrapper);
  EXPECT_TRUE(links.associating.empty());
}

TEST_F(PropertyChangeHandlerTest, ALinkBeingAddedWritesOnlyItsOwnEmptyPrimaryKeys) {
  auto contacts = Folder("Contacts", "Contacts");
  auto companies = Folder("Companies", "Companies");
  auto staff = Folder("Staff", "Staff");
  FolderClass("Contacts");
  FolderClass("Companies");
  FolderClass("Staff");
  auto acme = Item("ContactItem", "IPM.Contact.Company", "CO1", companies, "Acme");
  auto bob = Item("ContactItem", "IPM.Contact", "U1", staff, "Bob");
  auto contact = Item("ContactItem", "IPM.Contact", "C1", contacts, "Ann");
  // Bob comes first in the list although the link being added is acme's, so a handler that simply
  // took the first link would write the wrong keys.
  LinkTo(contact, {ChangeLinkedTo(bob), ChangeLinkedTo(acme)});
  const Variant item = ChangeVar(contact);
  fields.WriteUserProperty(item, "qvPrimaryCompanySearchKey", Variant(""));
  // A value that is already there has to survive: keys are only filled in where the property is
  // empty.
  fields.WriteUserProperty(item, "qvPrimaryCompanyEntryID", Variant("KEEP"));
  fields.WriteUserProperty(item, "qvPrimaryStaffSearchKey", Variant(""));
  links.adding = ChangeVar(acme);
  auto wrapper = Wrapper("clsContactItem", "Contacts", contact);
  // The primary keys are written even while the window is not yet open, unlike the associated
  // item, which waits for it.
  wrapper->With("OpenEvent", Variant(false));
  Change("Links", wrapper);
  // The middle of the name tells the folder: an item from Companies goes into the Company
  // properties and one from Staff into the Staff ones.
  EXPECT_EQ(fields.FieldValue(item, "qvPrimaryCompanySearchKey").ToString(), "SK-CO1");
  EXPECT_EQ(fields.FieldValue(item, "qvPrimaryCompanyEntryID").ToString(), "KEEP");
  // Bob's property is empty and could be filled, but his link is not the one being added.
  EXPECT_EQ(fields.FieldValue(item, "qvPrimaryStaffSearchKey").ToString(), "");
  // While a link is being added, the item is asked for without saving it.
  EXPECT_EQ(links.safeSaves, (std::vector<bool>{false}));

  // With no link being added every link counts; a task gets the keys even
  // without the properties, a contact only where it has them.
  links.adding = Variant::Nothing();
  Change("Links", wrapper);
  EXPECT_EQ(fields.FieldValue(item, "qvPrimaryStaffSearchKey").ToString(), "SK-U1");
  // The contact never had this property, so the handler leaves it out and does not create it.
  EXPECT_FALSE(fields.HasUserProperty(item, "qvPrimaryStaffEntryID"));
  auto tasks = Folder("Tasks", "Tasks");
  FolderClass("Tasks");
  auto task = Item("TaskItem", "IPM.Task", "T1", tasks);
  LinkTo(task, {ChangeLinkedTo(acme)});
  Change("Links", Wrapper("clsTaskItem", "Tasks", task));
  EXPECT_EQ(fields.FieldValue(ChangeVar(task), "qvPrimaryCompanySearchKey").ToString(), "SK-CO1");
  // For a task only the search key is created; the EntryID property is not added when it is
  // missing.
  EXPECT_FALSE(fields.HasUserProperty(ChangeVar(task), "qvPrimaryCompanyEntryID"));
}

TEST_F(PropertyChangeHandlerTest, RecipientChangesLinkTheRecipientsAndThenTheUsersOfAnOpenItem) {
  struct Row {
    const char* property;
    bool linked;
    bool opened;
    int users;
  };
  // Recipients are linked for any spelling of the property, whether or not the window is open or a
  // link exists. The users follow only with both an open window and at least one link, so the
  // second and third rows each fail on one of the two. Links leads to the users without the
  // recipients, and Subject leads to neither.
  const std::vector<Row> rows = {
      {"RequiredAttendees", true, true, 1},
      {"requiredattendees", true, false, 0},
      {"StatusOnCompletionRecipients", false, true, 0},
      {"Links", true, true, 1},
      {"Subject", true, true, 0},
  };
  auto calendar = Folder("Appointments", "Appointments");
  auto contacts = Folder("Contacts", "Contacts");
  FolderClass("Appointments");
  auto ann = Item("ContactItem", "IPM.Contact", "C1", contacts, "Ann");
  for (const auto& row : rows) {
    links.recipients = 0;
    links.users = 0;
    auto appointment = Item("AppointmentItem", "IPM.Appointment", "AP1", calendar);
    if (row.linked) LinkTo(appointment, {ChangeLinkedTo(ann)});
    auto wrapper = Wrapper("clsAppointmentItem", "Appointments", appointment);
    wrapper->With("OpenEvent", Variant(row.opened));
    Change(row.property, wrapper);
    // Derived from the name in small letters: each row other than Links and Subject is a recipient
    // property and must link the recipients once.
    const bool recipients = vb::LCase(row.property) != "links" && vb::LCase(row.property) != "subject";
    EXPECT_EQ(links.recipients, recipients ? 1 : 0) << row.property;
    EXPECT_EQ(links.users, row.users) << row.property;
  }
}

TEST_F(PropertyChangeHandlerTest, AStoredItemWhoseWindowIsStillOpeningLinksNoUsers) {
  struct Row {
    const char* entryId;
    bool bar;
    bool opened;
    int users;
  };
  // The users are left out only when three things meet: the item has an EntryID, a command bar is
  // passed and the window is not open yet. Each later row changes one of them, and the users are
  // linked again.
  const std::vector<Row> rows = {
      {"AP1", true, false, 0}, {"", true, false, 1}, {"AP1", false, false, 1}, {"AP1", true, true, 1}};
  auto calendar = Folder("Appointments", "Appointments");
  auto contacts = Folder("Contacts", "Contacts");
  auto ann = Item("ContactItem", "IPM.Contact", "C1", contacts, "Ann");
  auto bar = FakeWrapper::Make("clsCommandBar");
  for (const auto& row : rows) {
    links.users = 0;
    auto appointment = Item("AppointmentItem", "IPM.Appointment", row.entryId, calendar);
    LinkTo(appointment, {ChangeLinkedTo(ann)});
    auto wrapper = Wrapper("clsAppointmentItem", "Appointments", appointment);
    wrapper->With("OpenEvent", Variant(row.opened));
    // The bar is the third argument of the handler; Change passes Nothing for it unless a test
    // gives one.
    Change("Links", wrapper, row.bar ? ChangeVar(bar) : Variant::Nothing());
    EXPECT_EQ(links.users, row.users) << row.entryId << row.bar << row.opened;
  }
}

TEST_F(PropertyChangeHandlerTest, AnOpenActivityPointsItsViewControlAtItsLinks) {
  auto journals = Folder("Journals", "Journals");
  auto contacts = Folder("Contacts", "Contacts");
  auto journal = Item("JournalItem", "IPM.Activity", "J1", journals);
  LinkTo(journal, {ChangeLinkedTo(Item("ContactItem", "IPM.Contact", "C1", contacts, "Ann"))});
  auto wrapper = Wrapper("clsJournalItem", "Journals", journal);
  Change("Links", wrapper);
  ASSERT_EQ(controls.viewLoads.size(), 1u);
  // The control handed to LoadViewControl has to be the one the window search returned.
  EXPECT_EQ(controls.viewLoads[0].AsObject(), ObjectPtr(controls.viewControl));
  wrapper->With("OpenEvent", Variant(false));
  Change("Links", wrapper);
  // The list is not cleared between the two changes, so a count of one means that the second
  // change loaded nothing.
  EXPECT_EQ(controls.viewLoads.size(), 1u);
}

TEST_F(PropertyChangeHandlerTest, AJournalTypeLoadsTheRegardingPickListOfItsType) {
  auto journals = Folder("Journals", "Journals");
  auto regarding = FakeWrapper::Make("clsControl");
  regarding->With("GetClassItem", ChangeVar(FakeObject::Make("ComboBox")));
  controls.byTag["QV Regarding"] = ChangeVar(regarding);
  // The only list that exists for a type. Its name is the journal's type, a space and the general
  // list's name, Regarding.
  controls.pickLists = {"Phone call Regarding"};
  struct Row {
    const char* messageClass;
    const char* type;
    bool byType;
    std::vector<std::string> loaded;
  };
  // Blanks around the type are cut off, so the first row finds Phone call Regarding. There is no
  // Meeting Regarding, so the second falls back to the general list, which is loaded although
  // pickLists does not name it. With the setting off, or for an item that is no activity, nothing
  // is loaded at all.
  const std::vector<Row> rows = {
      {"IPM.Activity", "  Phone call ", true, {"Phone call Regarding"}},
      {"IPM.Activity", "Meeting", true, {"Regarding"}},
      {"IPM.Activity", "Phone call", false, {}},
      {"IPM.Task", "Phone call", true, {}},
  };
  for (const auto& row : rows) {
    controls.loaded.clear();
    settings.regardingByType = row.byType;
    auto journal = Item("JournalItem", row.messageClass, "J1", journals);
    journal->With("Type", Variant(row.type));
    Change("Type", Wrapper("clsJournalItem", "Journals", journal));
    EXPECT_EQ(controls.loaded, row.loaded) << row.messageClass << row.type;
  }
}

}  // namespace
}  // namespace qv::inspectors
