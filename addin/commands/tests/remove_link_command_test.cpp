// "Remove" on the links bar: by the entry's IDs (from a contact's link
// recordset or from the item's links, the first match only), the refusal
// where an association holds the link (both ways of holding it), by the
// entry's name with the list tidied after, and No removing nothing.
#include "addin/commands/remove_link_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "addin/commands/command_bar_button.h"
#include "addin/commands/tests/ignored_clicks.h"
#include "addin/runtime/test_support/fake_folder_class.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/try.h"

namespace qv::commands {
namespace {

using runtime::test::FakeFolderClass;
using runtime::test::FakeObject;
using runtime::test::FakePtr;
using runtime::test::FakeWrapper;

// These are the codes a Windows message box returns for Yes and No. The tests queue them in
// shown.answers, one for each question expected.
constexpr std::int32_t kRemoveYes = 6;
constexpr std::int32_t kRemoveNo = 7;

// A class for one folder is stored under its alias, a class for a pair under both aliases joined
// by a plus. "Contacts" and "Contacts+Contacts" are therefore separate entries, and a missing one
// answers Nothing.
struct RemoveFolderClasses : inspectors::FolderClassesByAlias {
  std::map<std::string, Variant> classes;
  Variant FolderClassByAlias(const std::string& alias, const std::string& second) override {
    auto it = classes.find(second.empty() ? alias : alias + "+" + second);
    return it == classes.end() ? Variant::Nothing() : it->second;
  }
};

// The fake writes to calls only where something would change, never on a lookup. The fixture's
// Activate, Remove and Clear getters write to the same list, so one comparison checks both what
// happened and in which order.
struct RemoveFakeServices : RemoveLinkServices {
  std::optional<LinksBoxState> box;
  std::map<std::string, Variant> byIds;
  Variant fromControl = Variant::Nothing();
  std::vector<std::string> recordset;
  std::vector<std::string> calls;

  std::optional<LinksBoxState> LinksBox(const Variant&) override { return box; }
  // The key is both IDs joined by a bar: the list entry "Charles Babbage;BABBAGE;S" is looked up
  // as "BABBAGE|S". An unknown pair answers Nothing, which is how the tests arrange an item that
  // cannot be fetched.
  Variant ItemFromIDs(const std::string& entryId, const std::string& storeId) override {
    auto it = byIds.find(entryId + "|" + storeId);
    return it == byIds.end() ? Variant::Nothing() : it->second;
  }
  Variant LinkedItemFromControl(const Variant&) override { return fromControl; }
  // An EntryID that cannot be read gives an empty string instead of an error.
  std::string SafeEntryID(const Variant& item) override {
    return ValueOr([&] { return GetMember(item, "EntryID").Text(); }, std::string());
  }
  std::string AliasByFolder(const Variant& folder) override { return GetMember(folder, "Name").Text(); }
  std::string FieldText(const Variant& item, const std::string& name) override { return GetMember(item, name).Text(); }
  std::string SearchKey(const Variant& item) override { return GetMember(item, "Key").Text(); }
  std::vector<std::string> LinkedEntryIDs(const Variant&) override { return recordset; }
  // Only the first row with that ID is erased, so a duplicate stays behind. The ID has to be one
  // of those in recordset.
  void RemoveLinkByID(const Variant&, const std::string& entryId) override {
    calls.push_back("remove row " + entryId);
    recordset.erase(std::find(recordset.begin(), recordset.end(), entryId));
  }
  // The log text tells whether a command bar was passed along. The tests expect one when removing
  // by name and none when removing by ID.
  void LinksChanged(const Variant&, const Variant& commandBar) override {
    calls.push_back(commandBar.HoldsObject() ? "links changed, list filled" : "links changed");
  }
};

class RemoveLinkTest : public runtime::test::RuntimeTest {
 protected:
  // Reset runs here for the first case and again at the top of each table row, because all rows of
  // one test share this fixture.
  void SetUp() override {
    RuntimeTest::SetUp();
    Reset();
  }

  // Every case starts from Ada's window with two links: Babbage, then the
  // company.
  void Reset() {
    // These are assigned over in place because command was built once, from these same members.
    // New values must land in the objects it was given.
    services = RemoveFakeServices{};
    shown = runtime::test::AnsweringBoxes{};
    folderClasses.classes.clear();
    // contactClass lives as long as the fixture, so associations set by one row would otherwise
    // still hold links in the next.
    contactClass->Associations.clear();
    // The folders must exist before Linked runs below, since it looks them up by name for each
    // item's Parent.
    for (const char* name : {"Contacts", "Companies", "Associations", "Journals"}) {
      auto folder = FakeObject::Make("MAPIFolder");
      folder->With("Name", Variant(name));
      folders[name] = folder;
    }
    // Both items are made anew each time, because a row may spoil one, such as the row that sets
    // Babbage's Parent to Nothing.
    engines = Linked("Analytical Engines", "COMPANY", "K-CO", "Companies");
    babbage = Linked("Charles Babbage", "BABBAGE", "K-CB", "Contacts");
    inspector->WithGetter("Activate", [this](Args&) {
      services.calls.push_back("activate");
      return Variant();
    });
    // Count, Item and Remove all work on the links vector at the moment of the call, so Count
    // drops as soon as a link is removed. Positions start at 1: Item(1) is links[0].
    linksObject->WithGetter("Count", [this](Args&) { return Variant::Long(static_cast<std::int32_t>(links.size())); })
        .WithGetter("Item", [this](Args& a) { return Variant(ObjectPtr(links.at(a[0].ToLong() - 1))); })
        .WithGetter("Remove", [this](Args& a) {
          const auto at = links.begin() + (a[0].ToLong() - 1);
          // The entry is logged before the erase, because erasing invalidates the iterator the
          // name is read through.
          services.calls.push_back("remove link " + std::to_string(a[0].ToLong()) + " " +
                                   GetMember(Variant(ObjectPtr(*at)), "Name").Text());
          links.erase(at);
          return Variant();
        });
    // Setting these members again undoes what a row changed, such as MessageClass or qvLinks.
    // qvLinks holds the search keys of both linked items, each followed by a semicolon.
    ada->With("MessageClass", Variant("IPM.Contact.QVContact"))
        .With("FullName", Variant("Ada Lovelace"))
        .With("Subject", Variant(std::string()))
        .With("", Variant(std::string()))
        .With("qvLinks", Variant("K-CO;K-CB;"))
        .With("Links", Variant(ObjectPtr(linksObject)))
        .With("GetInspector", Variant(ObjectPtr(inspector)));
    owner->With("GetClassItem", Variant(ObjectPtr(ada)))
        .With("Alias", Variant("Contacts"))
        .With("QVCommandBar", Variant(ObjectPtr(FakeObject::Make("CommandBar"))));
    contactClass->With("FolderItem", Variant("Contact"));
    folderClasses.classes["Contacts"] = Variant(ObjectPtr(contactClass));
    // The text has to be put back for each case: removing by name empties it, and a leftover empty
    // text would let the next row's check pass without the command doing anything.
    combo->With("Text", Variant("Charles Babbage")).With("ListCount", Variant::Long(2)).WithGetter("Clear", [this](Args&) {
      services.calls.push_back("list cleared");
      return Variant();
    });
    services.byIds["BABBAGE|S"] = Variant(ObjectPtr(babbage));
    services.byIds["COMPANY|S"] = Variant(ObjectPtr(engines));
    // The links are rebuilt last, from the new items. Babbage comes first, which is why the
    // expected calls say "remove link 1 Charles Babbage".
    links = {Link(babbage), Link(engines)};
  }

  // The key is what SearchKey answers for the item, and what the association test looks for in the
  // contact's qvLinks.
  FakePtr Linked(const std::string& name, const std::string& entryId, const std::string& key,
                 const std::string& folder) {
    auto item = FakeObject::Make("ContactItem");
    item->With("FullName", Variant(name))
        .With("Subject", Variant(std::string()))
        .With("", Variant(std::string()))
        .With("EntryID", Variant(entryId))
        .With("Key", Variant(key))
        .With("Parent", Variant(ObjectPtr(folders[folder])));
    return item;
  }
  // The link takes its name from the item when it is made. Two calls with the same item give two
  // separate links of one name.
  FakePtr Link(const FakePtr& item) {
    auto link = FakeObject::Make("Link");
    link->With("Name", Variant(GetMember(Variant(ObjectPtr(item)), "FullName").Text()))
        .With("", Variant(GetMember(Variant(ObjectPtr(item)), "FullName").Text()))
        .With("Item", Variant(ObjectPtr(item)));
    return link;
  }

  // Remove clicked with the entry chosen; whether the chain leaves.
  bool Remove(std::vector<std::string> entries, std::int32_t listIndex, const std::string& text) {
    services.box = LinksBoxState{Variant(ObjectPtr(combo)), listIndex, text, std::move(entries)};
    auto control = FakeObject::Make("CommandBarButton");
    control->With("Tag", Variant("QV Remove Link")).With("Id", Variant::Long(1)).With("Caption", Variant("Remove"));
    auto wrapper = std::make_shared<CommandBarButton>(clicks, wrapperServices, alive);
    wrapper->SetObject(Variant(ObjectPtr(control)));
    wrapper->KeepParent(Variant(ObjectPtr(owner)));
    bool cancel = false;
    ButtonClick click(*wrapper, Variant(ObjectPtr(control)), cancel);
    DispatchClick dispatch{click, click.Tag()};
    command.Run(dispatch);
    return dispatch.leave;
  }

  std::map<std::string, FakePtr> folders;
  FakePtr engines;
  FakePtr babbage;
  FakePtr ada = FakeObject::Make("ContactItem");
  FakePtr inspector = FakeObject::Make("Inspector");
  FakePtr linksObject = FakeObject::Make("Links");
  FakePtr combo = FakeObject::Make("CommandBarComboBox");
  std::vector<FakePtr> links;
  std::shared_ptr<FakeWrapper> owner = FakeWrapper::Make("clsContactItem");
  // Reset registers this class under "Contacts", the alias of the window's folder. pairClass below
  // is registered only by the association rows, under "Contacts+Contacts".
  std::shared_ptr<FakeFolderClass> contactClass = FakeFolderClass::Make();
  std::shared_ptr<FakeFolderClass> pairClass = FakeFolderClass::Make();
  test::IgnoredClicks clicks;
  NoWrapperServices wrapperServices;
  std::shared_ptr<int> alive = std::make_shared<int>(0);
  RemoveFolderClasses folderClasses;
  RemoveFakeServices services;
  runtime::test::AnsweringBoxes shown;
  // This stays below shown, folderClasses and services, because members are constructed in the
  // order of declaration and the command is built from those.
  RemoveLinkFromList command{{shown, translator, folderClasses, services}};
};

// The recordset is used only when the window's folder has a class and the item is a contact;
// otherwise the item's own Links are searched. In the first row BABBAGE is found at the second of
// three rows, that row goes, and the two Links stay untouched.
TEST_F(RemoveLinkTest, ByIdTheFirstMatchingLinkGoesAfterYesFromTheRecordsetOrTheItemsLinks) {
  struct Row {
    const char* name;
    const char* messageClass;
    bool classOfWindow;  // the window's folder has a class
    std::vector<std::string> recordset;
    std::deque<std::int32_t> answers;
    // An empty list also means that no question is expected. Answering No still leaves "activate",
    // since the window is brought forward before the question is put.
    std::vector<std::string> calls;
    // This drops to 1 only where the item's Links are used; removing a row of the recordset leaves
    // the fake links at 2.
    std::size_t linksLeft;
  };
  const std::vector<Row> rows = {
      {"a contact of a folder with a class", "IPM.Contact.QVContact", true, {"COMPANY", "BABBAGE", "BABBAGE"},
       {kRemoveYes}, {"activate", "remove row BABBAGE", "links changed"}, 2},
      {"answered No", "IPM.Contact.QVContact", true, {"BABBAGE"}, {kRemoveNo}, {"activate"}, 2},
      {"not among the rows", "IPM.Contact.QVContact", true, {"COMPANY"}, {kRemoveYes}, {}, 2},
      {"a contact of a folder without class", "IPM.Contact", false, {"BABBAGE"}, {kRemoveYes},
       {"activate", "remove link 1 Charles Babbage"}, 1},
      {"any other item", "IPM.Appointment", true, {"BABBAGE"}, {kRemoveYes},
       {"activate", "remove link 1 Charles Babbage"}, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Reset();
    // The row's changes come after Reset, which would otherwise overwrite them.
    ada->With("MessageClass", Variant(row.messageClass));
    if (!row.classOfWindow) folderClasses.classes.erase("Contacts");
    services.recordset = row.recordset;
    shown.answers = row.answers;
    EXPECT_FALSE(Remove({"Charles Babbage;BABBAGE;S", "Analytical Engines;COMPANY;S"}, 1, "Charles Babbage"));
    EXPECT_EQ(services.calls, row.calls);
    EXPECT_EQ(links.size(), row.linksLeft);
    if (!row.calls.empty()) {
      ASSERT_EQ(shown.prompts.size(), 1u);
      EXPECT_EQ(shown.prompts[0], "Are you sure you wish to remove the link to {Charles Babbage}?");
      EXPECT_EQ(shown.buttons[0], 36);
    } else {
      EXPECT_TRUE(shown.prompts.empty());
    }
    // The list itself is left as it is on this road.
    EXPECT_EQ(GetMember(Variant(ObjectPtr(combo)), "Text").Text(), "Charles Babbage");
    // Only the first of two rows of one EntryID goes.
    if (row.recordset.size() == 3) {
      // Only the first case has three rows, so the size is enough to pick it out.
      EXPECT_EQ(services.recordset, (std::vector<std::string>{"COMPANY", "BABBAGE"}));
    }
  }
}

// The hold is checked before anything else happens: a held link gives one message, no activation
// and no question, and the chain is left. Where no hold is found, the usual question follows.
TEST_F(RemoveLinkTest, ALinkAnAssociationHoldsStaysAndTheUserIsToldWhichTwoItems) {
  struct Row {
    const char* name;
    // The lambda acts on the fixture when it is called, not when the table is built, so it can run
    // after Reset and have its changes last.
    std::function<void()> arrange;
    bool held;
  };
  const std::vector<Row> rows = {
      {"an association folder joins the two folders",
       [this] { folderClasses.classes["Contacts+Contacts"] = Variant(ObjectPtr(pairClass)); }, true},
      {"the contact is an association item whose list holds the key",
       [this] { contactClass->Associations = {"Companies", "Contacts"}; }, true},
      {"the contact is an association item whose list lacks the key",
       [this] {
         // The associations are the same as in the row before. Only Babbage's key, K-CB, is absent
         // from the list, which shows that the key decides.
         contactClass->Associations = {"Companies", "Contacts"};
         ada->With("qvLinks", Variant("K-CO;"));
       },
       false},
      {"the linked item's folder cannot be read",
       [this] {
         // The pair class is registered, so the link would be held if Babbage's folder were known.
         // Without a Parent there is no second alias to look the pair up with.
         folderClasses.classes["Contacts+Contacts"] = Variant(ObjectPtr(pairClass));
         babbage->With("Parent", Variant::Nothing());
       },
       false},
      {"not a contact", [this] {
         // The pair class is present here too, so only the message class keeps the link from being
         // held.
         folderClasses.classes["Contacts+Contacts"] = Variant(ObjectPtr(pairClass));
         ada->With("MessageClass", Variant("IPM.Activity"));
       },
       false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Reset();
    contactClass->Associations.clear();
    row.arrange();
    // With the row present and a Yes waiting, the link would be removed if the hold were missed,
    // so the unchanged counts below mean something.
    services.recordset = {"BABBAGE"};
    shown.answers = {kRemoveYes};
    EXPECT_EQ(Remove({"Charles Babbage;BABBAGE;S"}, 1, "Charles Babbage"), row.held);
    if (row.held) {
      EXPECT_EQ(shown.prompts,
                std::vector<std::string>{HeldByAssociationMessage("Contact", "Ada Lovelace", "Charles Babbage")});
      EXPECT_EQ(shown.buttons, std::vector<std::int32_t>{48});
      EXPECT_TRUE(services.calls.empty());
      EXPECT_EQ(links.size(), 2u);
      EXPECT_EQ(services.recordset.size(), 1u);
    } else {
      ASSERT_EQ(shown.prompts.size(), 1u);
      EXPECT_EQ(shown.prompts[0], "Are you sure you wish to remove the link to {Charles Babbage}?");
    }
  }
  // The message names both items and the window's folder's item word.
  const std::string message = HeldByAssociationMessage("Contact", "Ada Lovelace", "Charles Babbage");
  // The rows above compare the message with this function's own result, so its content has to be
  // checked separately here.
  for (const char* part : {"{Contact}", "[{Ada Lovelace}]", "[{Charles Babbage}]"}) {
    EXPECT_NE(message.find(part), std::string::npos) << part;
  }
}

// After a removal the links left are compared with the list's count. Two links less one leaves 1:
// against a ListCount of 2 the list is filled again, against 1 it is left alone. With no links
// left it is cleared instead.
TEST_F(RemoveLinkTest, ByNameTheLinkOfThatNameGoesAndTheListIsTidied) {
  struct Row {
    const char* name;
    bool fromControl;  // the list names the item itself
    std::vector<std::size_t> startLinks;  // 0 Babbage, 1 Engines
    std::deque<std::int32_t> answers;
    // This is the count the list reports after the click, set by hand because the fake list does
    // not follow the links.
    std::int32_t listCount;
    std::vector<std::string> calls;
  };
  const std::vector<Row> rows = {
      {"by the text, Yes, links left, count differs", false, {0, 1}, {kRemoveYes}, 2,
       {"remove link 1 Charles Babbage", "links changed, list filled"}},
      {"by the item, Yes, links left, count matches", true, {0, 1}, {kRemoveYes}, 1,
       {"remove link 1 Charles Babbage"}},
      {"the last link", false, {0}, {kRemoveYes}, 1, {"remove link 1 Charles Babbage", "list cleared"}},
      {"answered No", false, {0, 1}, {kRemoveNo}, 2, {}},
      {"two links of one name: the first", false, {0, 0}, {kRemoveYes}, 1, {"remove link 1 Charles Babbage"}},
      {"no such name", false, {1}, {kRemoveYes}, 1, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Reset();
    links.clear();
    for (std::size_t i : row.startLinks) links.push_back(Link(i == 0 ? babbage : engines));
    // With Nothing here, the command has only the text of the list to find the link by.
    services.fromControl = row.fromControl ? Variant(ObjectPtr(babbage)) : Variant::Nothing();
    combo->With("ListCount", Variant::Long(row.listCount));
    shown.answers = row.answers;
    EXPECT_FALSE(Remove({"Charles Babbage"}, 1, "Charles Babbage"));
    EXPECT_EQ(services.calls, row.calls);
    // The text is emptied whatever was answered.
    EXPECT_EQ(GetMember(Variant(ObjectPtr(combo)), "Text").Text(), "");
  }
}

// Each row takes away one thing the command needs, while the links, the recordset and a waiting
// Yes stay in place. A removal made by mistake would therefore show up in the checks.
TEST_F(RemoveLinkTest, NothingHappensWithoutAListAChoiceOrEntries) {
  struct Row {
    const char* name;
    bool box;
    std::int32_t listIndex;
    std::vector<std::string> entries;
  };
  const std::vector<Row> rows = {
      {"no list", false, 1, {"Charles Babbage;BABBAGE;S"}},
      {"nothing chosen", true, 0, {"Charles Babbage;BABBAGE;S"}},
      {"no entries", true, 1, {}},
      {"an item that cannot be fetched", true, 1, {"Gone;GONE;S"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Reset();
    services.recordset = {"BABBAGE"};
    shown.answers = {kRemoveYes};
    if (row.box) {
      EXPECT_FALSE(Remove(row.entries, row.listIndex, "Charles Babbage"));
    } else {
      // Remove always fills in a box, so the case without a list empties it and builds the click
      // by hand.
      services.box.reset();
      RemoveLinkFromList bare{{shown, translator, folderClasses, services}};
      auto control = FakeObject::Make("CommandBarButton");
      control->With("Tag", Variant("QV Remove Link"));
      auto wrapper = std::make_shared<CommandBarButton>(clicks, wrapperServices, alive);
      wrapper->SetObject(Variant(ObjectPtr(control)));
      wrapper->KeepParent(Variant(ObjectPtr(owner)));
      bool cancel = false;
      ButtonClick click(*wrapper, Variant(ObjectPtr(control)), cancel);
      DispatchClick dispatch{click, click.Tag()};
      bare.Run(dispatch);
    }
    EXPECT_TRUE(shown.prompts.empty());
    EXPECT_TRUE(services.calls.empty());
    EXPECT_EQ(links.size(), 2u);
  }
}

}  // namespace
}  // namespace qv::commands
