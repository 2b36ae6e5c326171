// The recent-items list: which items it lists, how a full list makes room,
// the names it shows, finding an item by its shown name, filling lists and
// the explorers' combo boxes, and storing and reading it per folder set.
#include "addin/commandbars/recent_items.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/ado/fields.h"
#include "platform/ado/recordset.h"
#include "platform/automation/collection.h"
#include "platform/automation/error.h"

namespace qv::modQVL {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakePtr;
using runtime::test::MakeList;

// One object implements three of the interfaces a RecentItems needs and is passed to it in three
// places, so an item registered once in items serves the name, EntryID and lookup calls alike.
struct RecentFakeSources : RecentItemsSources, links::EntryIds, runtime::ItemLookup {
  std::int32_t capacity = 10;
  std::string accounts = "Companies";
  std::map<std::string, std::string> displayFields;  // by alias
  std::map<std::string, Variant> items;              // by EntryID
  // Counted in days, as Automation dates are; Now adds 1/86400, one second, per call, so no two
  // rows tie when sorted by LastModified.
  double clock = 45000.0;
  std::int32_t Capacity() override { return capacity; }
  std::string AccountsAlias() override { return accounts; }
  // An alias without an entry yields an empty string, which is how a test gets a folder that has
  // no display field.
  std::string DisplayField(const std::string& alias) override { return displayFields[alias]; }
  std::string FieldText(const Variant& item, const std::string& field) override {
    return GetMember(item, field).ToString();
  }
  std::string SafeEntryID(const Variant& item) override { return GetMember(item, "EntryID").ToString(); }
  std::string MessageSubject(const Variant& item) override { return GetMember(item, "MessageSubject").ToString(); }
  // A lookup that fails raises: the list passes over such an entry as it
  // passes over one that is gone.
  Variant GetItemFromID(const std::string& entryId, const std::string& storeId) override {
    EXPECT_EQ(storeId, "") << "in the root folder's store";
    auto it = items.find(entryId);
    // Erasing an entry from the map is therefore enough to make an item gone while its row stays
    // in the list.
    if (it == items.end()) Raise(-2147221233, "NameSpace", "The item could not be found");
    return it->second;
  }
  std::string AliasOfFolder(const Variant& folder) override { return GetMember(folder, "Name").ToString(); }
  std::string UsersAlias() override { return "Users"; }
  // Each row is a moment later than the one before.
  Date Now() override {
    clock += 1.0 / 86400.0;
    return Date{clock};
  }
};

// The hidden messages of the personal folder, one per root folder.
struct RecentFakeStorage : RecentItemsStorage {
  bool known = true;
  // Key of the current folder set: reading and storing both follow it, so changing it switches
  // lists and leaves the other messages as they are.
  std::string root = "ROOT1";
  std::map<std::string, Stored> messages;
  bool fails = false;
  bool PersonalFolderKnown() override { return known; }
  Stored ReadStoredList() override {
    auto it = messages.find(root);
    // A root without an entry gives a default Stored, the case of no stored message. Searching
    // with find adds no entry, so messages holds only what was stored or set by the test.
    return it == messages.end() ? Stored{} : it->second;
  }
  void StoreList(const std::string& xml) override {
    // Raises before the map is written, so a failed save leaves messages unchanged.
    if (fails) Raise(-2147024891, "Redemption", "Access denied");
    messages[root] = Stored{true, true, xml};
  }
};

// Answers 1 at once and keeps the prompts, which lets a test assert that an error stayed silent.
struct RecentBoxes : runtime::MessageBoxes {
  std::vector<std::string> prompts;
  std::int32_t Show(const std::string& prompt, std::int32_t, std::string&) override {
    prompts.push_back(prompt);
    return 1;
  }
};

class RecentItemsTest : public runtime::test::RuntimeTest {
 protected:
  void SetUp() override {
    // With no explorer windows by default, an add has no combo boxes to refill. A test that needs
    // windows replaces this property on the same application object.
    application->With("Explorers", Variant(MakeList("Explorers", {})));
    objects.Application = Variant(application);
  }
  // An item of the folder of that alias, openable by its EntryID.
  FakePtr Item(const std::string& entryId, const std::string& alias, const std::string& subject) {
    auto folder = FakeObject::Make("MAPIFolder");
    folder->With("Name", Variant(alias));
    folders.push_back(folder);
    auto item = FakeObject::Make("ContactItem");
    item->With("EntryID", Variant(entryId)).With("Subject", Variant(subject)).With("Saved", Variant(true));
    // Subject Acme gives FullName Acme but CompanyName Acme Ltd, so an expected text can tell
    // which of the fields a company's name came from.
    item->With("FullName", Variant(subject)).With("CompanyName", Variant(subject + " Ltd"));
    item->With("Parent", Variant(std::static_pointer_cast<Object>(folder)));
    // A second call with the same EntryID replaces the earlier object, and later lookups open the
    // new one.
    sources.items[entryId] = Variant(std::static_pointer_cast<Object>(item));
    return item;
  }
  void Add(const std::string& alias, const FakePtr& item) {
    recent.AddItemToRecentList(alias, Variant(std::static_pointer_cast<Object>(item)));
  }
  // The rows, newest first, as "EntryID=DisplayName".
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    auto list = recent.List();
    // No list and a list without rows look the same in the result; a test that must tell them
    // apart checks List() itself.
    if (!list || list->RecordCount() < 1) return rows;
    // This sorts and walks the tested list itself, not a copy, so a test that needs another order
    // or position must set it after calling Rows.
    list->SetSort("LastModified Desc");
    for (list->MoveFirst(); !list->Eof(); list->MoveNext()) {
      rows.push_back(list->Field("EntryID").Value().ToString() + "=" + list->Field("DisplayName").Value().ToString());
    }
    return rows;
  }
  // The fake keeps its rows as one text: AddItem appends the name and a semicolon, Clear empties
  // it. Adding Amy and then Zed reads "Amy;Zed;", which shows order, repeats and clearing at once.
  // The type is a parameter because FillList fills some control types and leaves others alone.
  static FakePtr Combo(const std::string& type = "CommandBarComboBox") {
    auto combo = FakeObject::Make(type);
    combo->With("Entries", Variant(std::string()));
    // The getters are stored in the combo itself, so capturing the shared pointer would make the
    // combo own itself and never be released.
    auto* raw = combo.get();
    combo->WithGetter("AddItem", [raw](Args& a) {
      raw->With("Entries", Variant(raw->Value("Entries").ToString() + a[0].ToString() + ";"));
      return Variant();
    });
    combo->WithGetter("Clear", [raw](Args&) {
      raw->With("Entries", Variant(std::string()));
      return Variant();
    });
    return combo;
  }

  FakePtr application = FakeObject::Make("Application");
  std::vector<FakePtr> folders;
  RecentFakeSources sources;
  RecentFakeStorage storage;
  RecentBoxes shownBoxes;
  // Members are initialised in the order they are declared, so this one has to stay below the
  // sources, storage and boxes it is built from.
  RecentItems recent{{sources, storage, sources, sources, objects, shownBoxes, tracer}};
  const std::vector<std::string>& shown() const { return shownBoxes.prompts; }
};

// Until SetupRecentRS has run, an add is ignored without an error and RecentRecordset gives
// Nothing; the same add after it produces a row.
TEST_F(RecentItemsTest, NothingIsListedBeforeAListExists) {
  Add("Contacts", Item("E1", "Contacts", "Ann"));
  EXPECT_FALSE(recent.List());
  EXPECT_TRUE(recent.RecentRecordset().IsNothing());
  recent.SetupRecentRS();
  Add("Contacts", Item("E1", "Contacts", "Ann"));
  EXPECT_EQ(Rows(), std::vector<std::string>{"E1=Ann"});
  const auto& defs = recent.List()->Definitions();
  ASSERT_EQ(defs.size(), 3u);
  EXPECT_EQ(defs[0].name, "EntryID");
  EXPECT_EQ(defs[1].name, "DisplayName");
  EXPECT_EQ(defs[2].name, "LastModified");
}

// The accounts folder's alias comes from the settings: with "Accounts" set, "Companies" is
// refused, and the other way round. Contacts and Opportunities are fixed names, and case counts,
// so "contacts" is refused.
TEST_F(RecentItemsTest, OnlyTheAccountsContactsAndOpportunitiesAreListed) {
  const struct {
    std::string accounts;
    std::string alias;
    bool listed;
  } cases[] = {
      {"Companies", "Companies", true},  {"Companies", "Contacts", true}, {"Companies", "Opportunities", true},
      {"Companies", "contacts", false},  {"Companies", "Tasks", false},   {"Companies", "Appointments", false},
      {"Companies", "Accounts", false},  {"Accounts", "Accounts", true},  {"Accounts", "Companies", false},
      {"Companies", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.accounts + " / " + c.alias);
    sources.accounts = c.accounts;
    // Starts an empty list for each case; otherwise E1 from an accepted alias would still be there
    // when a refused one has to leave no rows.
    recent.SetupRecentRS();
    Add(c.alias, Item("E1", c.alias, "Ann"));
    EXPECT_EQ(Rows().size(), c.listed ? 1u : 0u);
  }
}

// Room is made before the added item is looked up. With E0 to E9 at capacity 10, adding E5 first
// drops E0 and then only refreshes E5, which leaves 9 rows. Adding E0 drops its own row and enters
// it anew, so 10 rows remain and E1 is the oldest. Capacity 0 means no limit, so 12 items and one
// more make 13.
TEST_F(RecentItemsTest, AFullListLosesItsOldestRowFirst) {
  const struct {
    const char* what;
    std::int32_t capacity;
    int before;           // different items added first, E0 the oldest
    std::string added;    // then this one
    std::size_t rows;
    std::string oldest;   // the oldest row left
  } cases[] = {
      {"an eleventh item", 10, 10, "NEW", 10, "E1"},
      {"a listed item, not the oldest", 10, 10, "E5", 9, "E1"},
      {"the oldest item itself", 10, 10, "E0", 10, "E1"},
      {"no limit", 0, 12, "NEW", 13, "E0"},
      {"room left", 10, 5, "E2", 5, "E0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sources.capacity = c.capacity;
    recent.SetupRecentRS();
    for (int i = 0; i < c.before; ++i) {
      const std::string id = std::string("E").append(std::to_string(i));
      Add("Contacts", Item(id, "Contacts", "Name " + id));
    }
    Add("Contacts", Item(c.added, "Contacts", "Name " + c.added));
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), c.rows);
    EXPECT_EQ(rows.front(), c.added + "=Name " + c.added) << "the item is the newest";
    // Only the EntryID is compared: "E1=Name E1" is cut at its first equals sign to "E1".
    EXPECT_EQ(rows.back().substr(0, rows.back().find('=')), c.oldest);
  }
}

// An item added again is found by its EntryID, whatever quotes the ID
// holds: it keeps one row, the newest.
TEST_F(RecentItemsTest, AnItemAddedAgainKeepsOneRowWhateverQuotesItsIDHolds) {
  // Ten rows are far more than the two used here, so no row can vanish by making room and the
  // count depends on the lookup alone.
  sources.capacity = 10;
  // An apostrophe can end a quoted value in a search criterion too early. A row missed for that
  // reason would show up as a second row for the same ID.
  for (const std::string id : {"E1", "O'Brien", "''", "A'B'C"}) {
    SCOPED_TRACE(id);
    recent.SetupRecentRS();
    auto other = Item("OTHER", "Contacts", "Other");
    auto item = Item(id, "Contacts", "Name " + id);
    Add("Contacts", item);
    Add("Contacts", other);
    Add("Contacts", item);
    EXPECT_EQ(Rows(), (std::vector<std::string>{id + "=Name " + id, "OTHER=Other"}));
  }
}

// Two adds of one item take different paths. The first creates the row from the Subject, "Acme";
// the second finds that row by EntryID and rewrites its name from the display field, so "*Acme*
// Works" becomes "Acme Works".
TEST_F(RecentItemsTest, ANewRowShowsTheSubjectAndARefreshedOneTheFoldersDisplayFieldWithoutStars) {
  sources.displayFields["Companies"] = "CompanyName";
  recent.SetupRecentRS();
  auto company = Item("C1", "Companies", "Acme");
  company->With("CompanyName", Variant(std::string("*Acme* Works")));
  Add("Companies", company);
  EXPECT_EQ(Rows(), std::vector<std::string>{"C1=Acme"});
  Add("Companies", company);
  EXPECT_EQ(Rows(), std::vector<std::string>{"C1=Acme Works"});

  auto contact = Item("P1", "Contacts", "Ann");
  // FullName differs from the Subject here, so "Ann" after the refresh shows that the field is not
  // used while Contacts has no display field.
  contact->With("FullName", Variant(std::string("Ann B*")));
  Add("Contacts", contact);
  Add("Contacts", contact);
  EXPECT_EQ(Rows().front(), "P1=Ann") << "without a display field the Subject, its stars removed";

  // A contact without a subject is shown by its display field from the start.
  sources.displayFields["Contacts"] = "FullName";
  auto nameless = Item("P2", "Contacts", "");
  nameless->With("FullName", Variant(std::string("Nora *Nameless*")));
  Add("Contacts", nameless);
  EXPECT_EQ(Rows().front(), "P2=Nora Nameless");

  // An unsaved item without a Subject of its own shows its message's.
  auto unsaved = FakeObject::Make("MailItem");
  unsaved->With("EntryID", Variant("U1")).With("Saved", Variant(false)).With("MessageSubject", Variant("Draft"));
  Add("Opportunities", unsaved);
  EXPECT_EQ(Rows().front(), "U1=Draft");
}

// The search looks beyond the names stored in the rows. P1's row shows "Ann", yet "Ann *Key*" and
// "Ann Key" find it through the item's FullName, with or without the stars. C1 likewise answers
// both to its Subject and to its CompanyName. An empty text matches nothing.
TEST_F(RecentItemsTest, AnItemIsFoundByItsShownNameInTheListsOrder) {
  recent.SetupRecentRS();
  auto ann = Item("P1", "Contacts", "Ann");
  ann->With("FullName", Variant(std::string("Ann *Key*")));
  auto acme = Item("C1", "Companies", "Acme Subject");
  // Overwrites the "Acme Subject Ltd" that Item set, so "Acme Ltd" matches none of the names and
  // has to give Nothing.
  acme->With("CompanyName", Variant(std::string("Acme")));
  auto gone = Item("G1", "Contacts", "Gone");
  Add("Contacts", ann);
  Add("Companies", acme);
  Add("Contacts", gone);
  // The row for G1 remains, but opening the item now raises. The search must absorb that, give
  // Nothing and show no message.
  sources.items.erase("G1");
  const struct {
    std::string text;
    std::string found;  // EntryID, empty: Nothing
  } cases[] = {
      {"Ann", "P1"},  {"Ann *Key*", "P1"}, {"Ann Key", "P1"}, {"Acme", "C1"},
      {"Acme Subject", "C1"}, {"Acme Ltd", ""}, {"Gone", ""}, {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Variant found = recent.GetItemFromRecent(c.text);
    EXPECT_EQ(found.IsNothing() ? std::string() : GetMember(found, "EntryID").ToString(), c.found);
  }
  EXPECT_TRUE(shown().empty());
}

// FillList accepts two kinds of source. From a recordset it takes the stored display names; for a
// collection of EntryIDs it opens the items and names them from their fields. That is why C1
// appears as "Acme" in the first part and as "Acme Ltd" in the second.
TEST_F(RecentItemsTest, ListsAreFilledFromTheRecordsetOrFromEntryIDs) {
  recent.SetupRecentRS();
  Add("Contacts", Item("P1", "Contacts", "Bob"));
  Add("Companies", Item("C1", "Companies", "Acme"));
  recent.List()->SetSort("DisplayName");
  auto combo = Combo();
  recent.FillList(Variant(std::static_pointer_cast<Object>(combo)), recent.RecentRecordset(), "");
  EXPECT_EQ(combo->Value("Entries").ToString(), "Acme;Bob;");
  // A row without a name (as stored by an older list) hides none after it.
  recent.List()->AddNew();
  recent.List()->Field("EntryID").SetValue(Variant(std::string("N1")));
  recent.List()->Update();
  recent.List()->SetSort("DisplayName");
  auto again = Combo();
  recent.FillList(Variant(std::static_pointer_cast<Object>(again)), recent.RecentRecordset(), "");
  EXPECT_EQ(again->Value("Entries").ToString(), "Acme;Bob;");

  // These two are registered for lookup but not added to the recent list, so filling from EntryIDs
  // does not depend on an item being recent.
  Item("U1", "Users", "Una User");
  Item("T1", "Tasks", "A task");
  auto ids = Collection::Create();
  for (const char* id : {"C1", "P1", "U1", "T1", "MISSING"}) ids->Add(Variant(std::string(id)));
  const Variant idList(std::static_pointer_cast<Object>(ids));
  // An empty alias lets companies, contacts and users through but not the task. "Companies" drops
  // the contact P1, while the user U1 passes under either alias. A TextBox gets no entries at all.
  const struct {
    std::string type;
    std::string alias;
    std::string entries;
  } cases[] = {
      {"ComboBox", "", "Acme Ltd;Bob;Una User;"},
      {"ListBox", "Companies", "Acme Ltd;Una User;"},
      {"CommandBarComboBox", "Contacts", "Bob;Una User;"},
      {"TextBox", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type + " " + c.alias);
    auto list = Combo(c.type);
    recent.FillList(Variant(std::static_pointer_cast<Object>(list)), idList, c.alias);
    EXPECT_EQ(list->Value("Entries").ToString(), c.entries);
  }
  EXPECT_TRUE(shown().empty()) << "an item that cannot be opened is passed over";
}

// An add refills the combo boxes by itself. After the first add the combo holds "Zed;"; the second
// clears it and fills it by name, giving "Amy;Zed;". Without the clearing it would read
// "Zed;Amy;Zed;".
TEST_F(RecentItemsTest, TheExplorersRecentComboBoxesAreRefilledKeepingTheirText) {
  auto combo = Combo();
  combo->With("Text", Variant(std::string("typed")));
  auto quorvelBars = FakeObject::Make("CommandBars");
  quorvelBars->WithGetter("Item", [](Args& a) {
    if (a[0].ToString() != "Quorvel") Raise(5, "CommandBars", "Invalid procedure call or argument");
    return Variant(std::static_pointer_cast<Object>(FakeObject::Make("CommandBar")));
  });
  quorvelBars->WithGetter("FindControl", [combo](Args& a) {
    // The third argument of FindControl is the tag, so a search for a tag other than "Recent" gets
    // Nothing.
    return a.size() >= 3 && a[2].ToString() == "Recent" ? Variant(std::static_pointer_cast<Object>(combo))
                                                         : Variant::Nothing();
  });
  auto withBar = FakeObject::Make("Explorer");
  withBar->With("CommandBars", Variant(std::static_pointer_cast<Object>(quorvelBars)));
  auto otherCombo = Combo();
  auto plainBars = FakeObject::Make("CommandBars");
  // The return type is written out because the body only raises; deduced, it would be void and
  // would not fit a getter that yields a Variant.
  plainBars->WithGetter("Item", [](Args&) -> Variant { Raise(5, "CommandBars", "Invalid procedure call or argument"); });
  // This window would hand over a combo if asked, so its empty Entries show that a missing toolbar
  // keeps the box from being filled.
  plainBars->WithGetter("FindControl", [otherCombo](Args&) { return Variant(std::static_pointer_cast<Object>(otherCombo)); });
  auto without = FakeObject::Make("Explorer");
  without->With("CommandBars", Variant(std::static_pointer_cast<Object>(plainBars)));
  // The window without the toolbar comes first, so the error it raises must not end the loop
  // before the second window is reached.
  application->With("Explorers", Variant(MakeList("Explorers", {Variant(std::static_pointer_cast<Object>(without)),
                                                                Variant(std::static_pointer_cast<Object>(withBar))})));

  recent.SetupRecentRS();
  Add("Contacts", Item("P1", "Contacts", "Zed"));
  Add("Contacts", Item("P2", "Contacts", "Amy"));
  EXPECT_EQ(combo->Value("Entries").ToString(), "Amy;Zed;") << "cleared and filled by name";
  EXPECT_EQ(combo->Value("Text").ToString(), "typed");
  EXPECT_EQ(otherCombo->Value("Entries").ToString(), "") << "a window without the product's toolbar";
  // The boxes are filled by name, yet the list itself must end up newest first again after an add.
  EXPECT_EQ(recent.List()->Sort(), "LastModified Desc");
}

TEST_F(RecentItemsTest, EachFolderSetStoresAndReadsItsOwnList) {
  recent.SetupRecentRS();
  Add("Contacts", Item("P1", "Contacts", "Zed"));
  Add("Contacts", Item("P2", "Contacts", "Amy"));
  // A save goes to the folder set that is current at that moment, so it has to come before the
  // root changes.
  recent.SaveRecentFiles();
  ASSERT_TRUE(storage.messages.count("ROOT1"));

  // Another folder set: its own, new list.
  storage.root = "ROOT2";
  recent.SetupRecentRS();
  recent.LoadRecentFiles();
  EXPECT_TRUE(Rows().empty());
  Add("Companies", Item("C1", "Companies", "Acme"));
  recent.SaveRecentFiles();

  // Back to the first, in a new session.
  storage.root = "ROOT1";
  // SetupRecentRS is not called on this object: loading a stored list has to create the recordset
  // itself.
  RecentItems again{{sources, storage, sources, sources, objects, shownBoxes, tracer}};
  again.LoadRecentFiles();
  auto list = again.List();
  ASSERT_TRUE(list);
  // A load leaves the list sorted by name, unlike an add. The rows are walked directly below
  // because Rows would replace this order.
  EXPECT_EQ(list->Sort(), "DisplayName");
  std::vector<std::string> names;
  for (list->MoveFirst(); !list->Eof(); list->MoveNext()) {
    names.push_back(list->Field("DisplayName").Value().ToString());
    EXPECT_TRUE(list->Field("LastModified").Value().IsDate()) << "read back as a date";
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Amy", "Zed"}));
}

// An unknown personal folder class leaves everything untouched, even the absence of a list. A
// missing message replaces the loaded rows with an empty list. A message without a list keeps the
// rows already loaded, or creates an empty list if there is none. Text that cannot be read as a
// recordset also ends in an empty list, and no error escapes.
TEST_F(RecentItemsTest, WhatALoadFindsDecidesTheList) {
  const struct {
    const char* what;
    bool known;
    bool message;
    bool hasList;
    std::string xml;
    bool listedBefore;    // a list with one row was loaded before
    int rows;             // -1: no list at all
  } cases[] = {
      {"no personal folder class, nothing loaded", false, true, true, "", false, -1},
      {"no personal folder class keeps the list", false, false, false, "", true, 1},
      {"no stored message", true, false, false, "", true, 0},
      {"a message without the list keeps the one loaded", true, true, false, "", true, 1},
      {"a message without the list, nothing loaded", true, true, false, "", false, 0},
      {"text that is no list", true, true, true, "<not a recordset", true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs its own object, since -1 can only be seen on one where no list has been
    // created.
    RecentItems list{{sources, storage, sources, sources, objects, shownBoxes, tracer}};
    if (c.listedBefore) {
      list.SetupRecentRS();
      list.AddItemToRecentList("Contacts", Variant(std::static_pointer_cast<Object>(Item("P1", "Contacts", "Ann"))));
    }
    storage.known = c.known;
    storage.messages.clear();
    if (c.message) storage.messages["ROOT1"] = RecentItemsStorage::Stored{true, c.hasList, c.xml};
    list.LoadRecentFiles();
    EXPECT_EQ(list.List() ? list.List()->RecordCount() : -1L, c.rows);
  }
}

// The first save runs before any list exists, the second with an empty list against a storage that
// raises. Neither may throw or show a message.
TEST_F(RecentItemsTest, ASaveThatFailsIsSilent) {
  storage.fails = true;
  recent.SaveRecentFiles();
  recent.SetupRecentRS();
  recent.SaveRecentFiles();
  EXPECT_TRUE(storage.messages.empty());
  EXPECT_TRUE(shown().empty());
}

}  // namespace
}  // namespace qv::modQVL
