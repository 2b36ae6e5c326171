// The links bar's related list: for each entity the window's item is
// linked to (users and items outside the set passed over), the chosen
// folder's items linked to it, each once, listed sorted by name while the
// entries keep the order found; no links, no list or no such folder leave
// the list empty.
#include "addin/commands/related_items.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "addin/commands/command_bar_button.h"
#include "addin/commands/tests/ignored_clicks.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/collection.h"
#include "platform/office/combobox.h"
#include "platform/office/constants.h"

namespace qv::commands {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakeWrapper;
using FakePtr = std::shared_ptr<FakeObject>;

// A store message as the search answers it: its ID, display name or
// subject, and the folder it lies in.
struct RelatedFound {
  std::string id;
  std::string displayName;
  std::string subject;
  std::string alias;
};

// The set: each linked entity's key and folder by its name, and what the
// search finds for each key in each folder.
struct RelatedSession : RelatedItemsSession {
  Variant list = Variant::Nothing();
  Variant entries = Variant::Nothing();
  std::map<std::string, std::pair<std::string, std::string>> entities;  // name: key, alias
  std::map<std::string, RelatedFolder> classes;
  std::map<std::string, std::vector<RelatedFound>> found;  // key + " in " + alias
  std::map<std::string, std::string> aliasById;
  std::vector<std::string> searches;
  // The reads the command holds: alive while it searches, and whether each
  // search ran inside them.
  std::weak_ptr<void> reads;
  int readsHeld = 0;
  std::vector<bool> searchedInsideReads;

  std::shared_ptr<void> HoldReads(const Variant&) override {
    auto held = std::make_shared<int>(++readsHeld);
    reads = held;
    return held;
  }
  Variant RelatedList(const Variant&) override { return list; }
  void SetListEntries(const Variant&, const Variant& collection) override { entries = collection; }
  std::string SearchKey(const Variant& item) override { return entities[GetMember(item, "Name").ToString()].first; }
  std::string FolderAliasByItem(const Variant& item) override {
    if (item.AsObject()->TypeName() == "Message") return aliasById[GetMember(item, "ID").ToString()];
    return entities[GetMember(item, "Name").ToString()].second;
  }
  std::optional<RelatedFolder> FolderClass(const std::string& alias) override {
    auto hit = classes.find(alias);
    if (hit == classes.end()) return std::nullopt;
    return hit->second;
  }
  Variant FindRelatedItems(const std::string& key, const std::string& alias, const Variant& parent) override {
    searches.push_back(key + " in " + alias + " for " + GetMember(parent, "Name").ToString());
    searchedInsideReads.push_back(!reads.expired());
    auto messages = Collection::Create();
    for (const RelatedFound& f : found[key + " in " + alias]) {
      auto message = FakeObject::Make("Message");
      message->With("ID", Variant(f.id)).With("Subject", Variant(f.subject));
      auto fields = FakeObject::Make("Fields");
      const std::string name = f.displayName;
      fields->WithGetter("Item", [name](Args&) -> Variant {
        if (name.empty()) Raise(-2147221233, "CDO", "not found");
        auto field = FakeObject::Make("Field");
        field->With("Value", Variant(name));
        return Variant(ObjectPtr(field));
      });
      message->With("Fields", Variant(ObjectPtr(fields)));
      aliasById[f.id] = f.alias;
      messages->Add(Variant(ObjectPtr(message)));
    }
    return Variant(std::static_pointer_cast<Object>(messages));
  }
  void DoEvents() override {}
};

class RelatedItemsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    combo->WithGetter("Clear", [this](Args&) {
      shown.clear();
      shown.push_back("(cleared)");
      return Variant();
    });
    combo->WithGetter("AddItem", [this](Args& a) {
      shown.push_back(a[0].ToString());
      return Variant();
    });
    listWrapper->With("GetClassItem", Variant(ObjectPtr(combo)));
    session.list = Variant(ObjectPtr(listWrapper));
    session.classes["Journals"] = {"Journals", "PUBLIC"};
    session.classes["Contacts"] = {"Contacts", "PUBLIC"};
    session.entities["Ada Lovelace"] = {"K-ADA", "Contacts"};
    session.entities["Analytical Engines"] = {"K-AE", "Companies"};
    session.entities["Quorvel User"] = {"K-ME", "Users"};
    session.entities["A letter"] = {"", "Documents"};
    session.entities["Elsewhere"] = {"K-X", ""};
  }

  // The window's item, linked to the entities of those names.
  void LinkedTo(const std::vector<std::string>& names) {
    auto links = FakeObject::Make("Links");
    std::vector<Variant> targets;
    for (const auto& name : names) {
      auto target = FakeObject::Make("ContactItem");
      target->With("Name", Variant(name));
      targets.push_back(Variant(ObjectPtr(target)));
    }
    links->With("Count", Variant::Long(static_cast<std::int32_t>(targets.size())));
    links->WithGetter("Item", [targets](Args& a) {
      auto link = FakeObject::Make("Link");
      link->With("Item", targets.at(static_cast<std::size_t>(a[0].ToLong() - 1)));
      return Variant(ObjectPtr(link));
    });
    windowItem->With("Links", Variant(ObjectPtr(links)));
    owner->With("GetClassItem", Variant(ObjectPtr(windowItem)));
  }

  void Click(const std::string& tag) {
    auto control = FakeObject::Make("CommandBarButton");
    control->With("Tag", Variant(tag)).With("Id", Variant::Long(1)).With("Caption", Variant(tag));
    auto wrapper = std::make_shared<CommandBarButton>(clicks, services, alive);
    wrapper->KeepParent(Variant(ObjectPtr(owner)));
    bool cancel = false;
    ButtonClick click(*wrapper, Variant(ObjectPtr(control)), cancel);
    DispatchClick dispatch{click, tag};
    command.Run(dispatch);
    EXPECT_FALSE(dispatch.leave);
  }
  std::vector<std::string> Entries() const {
    std::vector<std::string> texts;
    if (!session.entries.HoldsObject()) return texts;
    for (const Variant& entry : Target(session.entries).Enumerate()) texts.push_back(entry.ToString());
    return texts;
  }

  FakePtr combo = FakeObject::Make("CommandBarComboBox");
  std::shared_ptr<FakeWrapper> listWrapper = FakeWrapper::Make("clsCommandBarComboBox");
  std::shared_ptr<FakeWrapper> owner = FakeWrapper::Make("clsAppointmentItem");
  FakePtr windowItem = FakeObject::Make("AppointmentItem");
  std::vector<std::string> shown;
  test::IgnoredClicks clicks;
  NoWrapperServices services;
  std::shared_ptr<int> alive = std::make_shared<int>(0);
  RelatedSession session;
  runtime::test::FakeStatusWindow status;
  runtime::test::FakeTranslator translator;
  RelatedItems command{{status, translator, session}};
};

// One journal reached through two links is listed once; two journals of
// one name are both listed; the list is sorted while the entries keep the
// order found; an item of another folder the search returned is left out.
TEST_F(RelatedItemsTest, TheRelatedItemsOfEachLinkAreListedOnceSortedByName) {
  session.found["K-ADA in Journals"] = {{"J2", "", "Weekly call", "Journals"},
                                        {"J1", "", "Design review", "Journals"},
                                        {"C9", "Charles Babbage", "", "Contacts"}};
  session.found["K-AE in Journals"] = {{"J1", "", "Design review", "Journals"}, {"J3", "", "Design review", "Journals"}};
  LinkedTo({"Ada Lovelace", "Analytical Engines"});
  Click("Related Journals");
  EXPECT_EQ(session.searches, (std::vector<std::string>{"K-ADA in Journals for Ada Lovelace",
                                                        "K-AE in Journals for Analytical Engines"}));
  EXPECT_EQ(shown, (std::vector<std::string>{"(cleared)", "Design review", "Design review", "Weekly call"}));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Weekly call;J2;PUBLIC", "Design review;J1;PUBLIC",
                                                 "Design review;J3;PUBLIC"}));
  EXPECT_EQ(status.caption, "Quorvel");
  EXPECT_EQ(status.line, "Searching for Related Journals...");
  EXPECT_FALSE(status.loaded) << "unloaded at the end";
  // Every search of the click reads one snapshot, let go when the list is
  // filled: the next click sees what was saved since.
  EXPECT_EQ(session.searchedInsideReads, (std::vector<bool>{true, true}));
  EXPECT_EQ(session.readsHeld, 1);
  EXPECT_TRUE(session.reads.expired());
  Click("Related Journals");
  EXPECT_EQ(session.readsHeld, 2) << "a click of its own";
  EXPECT_TRUE(session.reads.expired());
}

// A display name, where the message has one, names the entry; names sort
// ignoring case.
TEST_F(RelatedItemsTest, ADisplayNameNamesTheEntryAndNamesSortIgnoringCase) {
  session.found["K-AE in Contacts"] = {{"C2", "charles Babbage", "", "Contacts"},
                                       {"C1", "Ada Lovelace", "", "Contacts"},
                                       {"C3", "Bea Link", "", "Contacts"}};
  LinkedTo({"Analytical Engines"});
  Click("Related Contacts");
  EXPECT_EQ(shown, (std::vector<std::string>{"(cleared)", "Ada Lovelace", "Bea Link", "charles Babbage"}));
  EXPECT_EQ(Entries().front(), "charles Babbage;C2;PUBLIC");
}

// Links that are not followed: a user, an item without a search key, an
// item of no folder of the set; a folder not in the set searches nothing.
TEST_F(RelatedItemsTest, UsersItemsWithoutKeyOrFolderAndUnknownFoldersAreNotSearched) {
  struct Row {
    const char* what;
    std::vector<std::string> links;
    const char* tag;
    bool statusShown;
  };
  const std::vector<Row> rows = {
      {"a user", {"Quorvel User"}, "Related Journals", true},
      {"no search key", {"A letter"}, "Related Journals", true},
      {"no folder", {"Elsewhere"}, "Related Journals", true},
      {"a folder not in the set", {"Ada Lovelace"}, "Related Nowhere", true},
      {"no links", {}, "Related Journals", false},
  };
  session.found["K-ME in Journals"] = {{"J1", "", "Design review", "Journals"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    session.searches.clear();
    status = runtime::test::FakeStatusWindow();
    LinkedTo(row.links);
    Click(row.tag);
    EXPECT_TRUE(session.searches.empty());
    EXPECT_EQ(shown, std::vector<std::string>{"(cleared)"});
    EXPECT_TRUE(Entries().empty());
    EXPECT_EQ(!status.line.empty(), row.statusShown);
  }
}

// Without the list nothing happens; a list that is no wrapper of the
// system's own lists nothing.
TEST_F(RelatedItemsTest, WithoutTheSystemsListNothingIsListed) {
  session.found["K-ADA in Journals"] = {{"J1", "", "Design review", "Journals"}};
  LinkedTo({"Ada Lovelace"});
  session.list = Variant::Nothing();
  Click("Related Journals");
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(session.searches.empty());

  auto foreign = FakeWrapper::Make("ComboWrapper");
  foreign->With("GetClassItem", Variant(ObjectPtr(combo)));
  session.list = Variant(ObjectPtr(foreign));
  Click("Related Journals");
  EXPECT_EQ(shown, std::vector<std::string>{"(cleared)"});
  EXPECT_TRUE(Entries().empty());
}

// The bar's own drop-down list is filled as any list is: what it held
// before the click is gone, and the names follow sorted.
TEST_F(RelatedItemsTest, TheBarsOwnDropDownListIsClearedAndFilled) {
  auto dropDown = std::make_shared<office::CommandBarComboBox>(office::mso::ControlDropdown);
  dropDown->AddItem("From an earlier click");
  listWrapper->With("GetClassItem", Variant(ObjectPtr(dropDown)));
  session.found["K-ADA in Journals"] = {{"J2", "", "weekly call", "Journals"}, {"J1", "", "Design review", "Journals"}};
  session.found["K-AE in Journals"] = {{"J3", "", "Budget", "Journals"}, {"J1", "", "Design review", "Journals"}};
  LinkedTo({"Ada Lovelace", "Analytical Engines"});
  Click("Related Journals");
  std::vector<std::string> listed;
  for (std::int32_t i = 1; i <= dropDown->ListCount(); ++i) listed.push_back(dropDown->List(i));
  EXPECT_EQ(listed, (std::vector<std::string>{"Budget", "Design review", "weekly call"}));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"weekly call;J2;PUBLIC", "Design review;J1;PUBLIC", "Budget;J3;PUBLIC"}));
  EXPECT_TRUE(shown.empty()) << "the fake list is not asked";
}

}  // namespace
}  // namespace qv::commands
