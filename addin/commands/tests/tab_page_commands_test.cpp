// The tab pages' buttons of an item window: the view toggle (a window with
// and without tab pages) and the search button (the alias from the Tag,
// the caption or the window; none found; an item never saved, saved first,
// and the save refused for a missing field with and without a subject).
#include "addin/commands/tab_page_commands.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "addin/commands/command_bar_button.h"
#include "addin/commands/tests/ignored_clicks.h"
#include "addin/runtime/test_support/fake_folder_class.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/collection.h"
#include "platform/automation/error.h"

namespace qv::commands {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakePtr;
using runtime::test::FakeWrapper;

// The page change, written down with the request it saw.
struct TabPageFakeViews : TabPageViews {
  runtime::SessionState* state = nullptr;
  std::vector<std::string> seen;
  void InitMultiPage(const Variant& tabControl) override {
    seen.push_back(TypeNameOf(tabControl) + " " + state->ActivityState.Text());
    // The page change acts on the request and clears it.
    state->ActivityState = Variant();
  }
};

struct TabPageFolderClasses : inspectors::FolderClassesByAlias {
  std::map<std::string, Variant> classes;
  Variant FolderClassByAlias(const std::string& alias, const std::string& second) override {
    auto it = classes.find(alias);
    return it == classes.end() || !second.empty() ? Variant::Nothing() : it->second;
  }
  void Add(const std::string& alias) {
    auto folderClass = runtime::test::FakeFolderClass::Make();
    folderClass->With("FolderAlias", Variant(alias));
    classes[alias] = Variant(ObjectPtr(folderClass));
  }
};

// LoadVBForm, written down as "form folder"; hands back another control.
struct TabPageSearchWindows : shell::SearchWindows {
  std::vector<std::string> opened;
  Variant handedBack;
  bool LoadVBForm(const Variant&, const Variant&, const std::string& formName, std::string& folderAlias,
                  Variant& control) override {
    opened.push_back(formName + " " + folderAlias);
    control = handedBack;
    return false;
  }
};

class TabPageCommandsTest : public runtime::test::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    views.state = &session;
    for (const char* alias : {"Contacts", "Companies", "Opportunities"}) folderClasses.Add(alias);
    item->With("EntryID", Variant("E1")).With("Subject", Variant("Analytical Engines"));
    item->WithGetter("Save", [this](Args&) -> Variant {
      ++saves;
      if (!saveFault.empty()) Raise(-2147467259, "Outlook", saveFault);
      item->With("EntryID", Variant("E2"));
      return Variant();
    });
    owner->With("GetClassItem", Variant(ObjectPtr(item))).With("Controls", Variant(ObjectPtr(controls)));
  }

  // Runs the command on a click of a control with that Tag and caption.
  DispatchClick Run(ChainCommand& command, const std::string& tag, const std::string& caption = "Link Item(s)") {
    auto control = FakeObject::Make("CommandBarButton");
    control->With("Tag", Variant(tag)).With("Id", Variant::Long(1)).With("Caption", Variant(caption));
    wrapper = std::make_shared<CommandBarButton>(clicks, services, alive);
    wrapper->SetObject(Variant(ObjectPtr(control)));
    wrapper->KeepParent(Variant(ObjectPtr(owner)));
    cancelDefault = false;
    click = std::make_unique<ButtonClick>(*wrapper, Variant(ObjectPtr(control)), cancelDefault);
    DispatchClick dispatch{*click, tag};
    command.Run(dispatch);
    return dispatch;
  }

  void AddTabControl() { CallMember(Variant(ObjectPtr(controls)), "Add", {Variant(ObjectPtr(FakeObject::Make("clsMultiPage")))}); }

  test::IgnoredClicks clicks;
  NoWrapperServices services;
  std::shared_ptr<int> alive = std::make_shared<int>(0);
  std::shared_ptr<CommandBarButton> wrapper;
  std::unique_ptr<ButtonClick> click;
  bool cancelDefault = false;
  int saves = 0;
  std::string saveFault;

  FakePtr item = FakeObject::Make("ContactItem");
  std::shared_ptr<Collection> controls = Collection::Create();
  std::shared_ptr<FakeWrapper> owner = FakeWrapper::Make("clsContactItem");
  runtime::test::RecordingBoxes recording;
  TabPageFakeViews views;
  TabPageFolderClasses folderClasses;
  TabPageSearchWindows searchWindows;
  DirectViewToggle toggle{session, views};
  TabPageSearch search{{tracer, recording, folderClasses, searchWindows}};
};

TEST_F(TabPageCommandsTest, TheToggleAsksThePageChangeOnlyWhereThereAreTabPages) {
  // No tab pages: nothing is asked and no request is left behind.
  CallMember(Variant(ObjectPtr(controls)), "Add", {Variant(ObjectPtr(FakeObject::Make("clsTextBox")))});
  DispatchClick none = Run(toggle, "Quorvel Direct");
  EXPECT_TRUE(views.seen.empty());
  EXPECT_TRUE(session.ActivityState.IsEmpty());
  EXPECT_FALSE(none.leave);

  // With them: each click one page change that sees "Toggle" (twice goes
  // back, as the page change switches each time).
  AddTabControl();
  Run(toggle, "Quorvel Direct");
  Run(toggle, "quorvel direct View Contacts");
  EXPECT_EQ(views.seen, (std::vector<std::string>{"clsMultiPage Toggle", "clsMultiPage Toggle"}));
  EXPECT_FALSE(cancelDefault);

  // A wrapper without Controls: nothing.
  views.seen.clear();
  auto bare = FakeWrapper::Make("clsContactItem");
  owner = bare;
  Run(toggle, "Quorvel Direct");
  EXPECT_TRUE(views.seen.empty());
}

TEST_F(TabPageCommandsTest, TheSearchFolderComesFromTheTagTheCaptionOrTheWindow) {
  struct Row {
    const char* tag;
    const char* caption;
    const char* windowAlias;  // nullptr: the wrapper has no Alias
    std::vector<std::string> opened;
  };
  const std::vector<Row> rows = {
      {"Quorvel Search;Alias=Contacts", "&Link Company", "Companies", {"frmsearch Contacts"}},
      {"Quorvel Search", "&Link Company", "Contacts", {"frmsearch Companies"}},
      {"Quorvel Search", "&LINK Opportunity", nullptr, {"frmsearch Opportunities"}},
      {"Quorvel Search", "Link &Contact", nullptr, {"frmsearch Link Contacts"}},
      {"Quorvel Search", "&Link Com-pany", nullptr, {"frmsearch Companies"}},
      {"Quorvel Search", "&Link Invoice", "Companies", {"frmsearch Companies"}},
      {"Quorvel Search;Alias=Invoices", "&Link Item(s)", "Contacts", {"frmsearch Contacts"}},
      {"Quorvel Search;Alias=Invoices", "&Link Item(s)", nullptr, {}},
      {"Quorvel Search;Alias=Invoices", "&Link Item(s)", "Invoices", {}},
  };
  folderClasses.Add("Link Contacts");
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.tag) + " / " + row.caption);
    owner = FakeWrapper::Make("clsContactItem");
    owner->With("GetClassItem", Variant(ObjectPtr(item)));
    if (row.windowAlias) owner->With("Alias", Variant(row.windowAlias));
    searchWindows.opened.clear();
    Run(search, row.tag, row.caption);
    EXPECT_EQ(searchWindows.opened, row.opened);
    EXPECT_FALSE(cancelDefault);
  }
  EXPECT_EQ(saves, 0) << "a saved item is not saved again";
  EXPECT_TRUE(recording.prompts.empty());
}

TEST_F(TabPageCommandsTest, TheSearchButtonCarriesOnWithTheControlTheSearchWindowHandsBack) {
  auto other = FakeObject::Make("CommandBarButton");
  searchWindows.handedBack = Variant(ObjectPtr(other));
  Run(search, "Quorvel Search;Alias=Contacts");
  EXPECT_EQ(click->control.AsObject(), ObjectPtr(other));
}

// An item never saved is saved before its search window opens; a save
// refused for a missing field is said and ends the chain with CancelDefault
// True; any other failure of the save is passed over.
TEST_F(TabPageCommandsTest, AnItemNeverSavedIsSavedBeforeItsSearchWindowOpens) {
  struct Row {
    const char* name;
    const char* subject;
    const char* fault;
    std::vector<std::string> opened;
    std::vector<std::string> prompts;
    bool leaves;
  };
  const std::vector<Row> rows = {
      {"saved", "Difference Engines", "", {"frmsearch Contacts"}, {}, false},
      {"refused, with a subject",
       "Broken Engines",
       "Unable to save this item. A required field is empty.",
       {},
       {"Unable to save item {Broken Engines}. Please check that all required fields have been filled in!"},
       true},
      {"refused, without a subject",
       "",
       "UNABLE TO SAVE THIS ITEM",
       {},
       {"Unable to save this item. Please check that all required fields have been filled in!"},
       true},
      {"another failure", "Busy Engines", "The store is busy.", {"frmsearch Contacts"}, {}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    item->With("EntryID", Variant("")).With("Subject", Variant(row.subject));
    saveFault = row.fault;
    saves = 0;
    searchWindows.opened.clear();
    recording.prompts.clear();
    DispatchClick dispatch = Run(search, "Quorvel Search;Alias=Contacts");
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(searchWindows.opened, row.opened);
    EXPECT_EQ(recording.prompts, row.prompts);
    EXPECT_EQ(dispatch.leave, row.leaves);
    EXPECT_EQ(cancelDefault, row.leaves);
  }
}

TEST(TabPageSearchAliasTest, TheCaptionLosesItsLinkWordAccessKeysAndDashesAndBecomesPlural) {
  modQVL::ExecutionLog log;
  const std::pair<const char*, const char*> rows[] = {
      {"&Link Contact", "Contacts"},   {"&link Company", "Companies"}, {"Link &Contact", "Link Contacts"},
      {"Oppor-&tunity", "Opportunities"}, {"&Link ", ""},          {"", ""},
  };
  for (const auto& [caption, alias] : rows) EXPECT_EQ(SearchAliasFromCaption(log, caption), alias) << caption;
}

}  // namespace
}  // namespace qv::commands
