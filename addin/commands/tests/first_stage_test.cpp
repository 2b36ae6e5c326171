// The first stage of a click: its table of tests by Tag, Id, owner and the
// session's state, the guards that let only the wrapper of the active
// window act, the item-window command chain with its error handler, and the
// exit point, which leaves another operation's status window and cancel
// flag alone.
#include "addin/commands/first_stage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/error.h"
#include "platform/automation/try.h"

namespace qv::commands {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakePtr;
using runtime::test::FakeWrapper;

// Everything the first stage reaches, writing down what ran.
struct Noted {
  // Entries come in the order in which the parts were called, and Click empties the list before
  // each click. An expected list therefore covers exactly one click, and an empty one means that
  // none of the noting parts was reached.
  std::vector<std::string> ran;
};

// Answers from the members of the item it is given, so a test sets up a contact once with Item and
// reads the same Alias, SearchKey and EntryID back through the stage. The two flags steer what no
// item can tell: a running synchronisation and whether an item has a live wrapper.
struct NotedSession : FirstStageSession {
  explicit NotedSession(Noted& n) : noted(n) {}
  void ToggleLogging(Variant&) override { noted.ran.push_back("logging"); }
  bool Syncing() override { return syncing; }
  std::string FolderAliasOfItem(const Variant& item) override { return GetMember(item, "Alias").ToString(); }
  void AddItemToRecentList(const std::string& alias, const Variant&) override {
    noted.ran.push_back("recent " + alias);
  }
  std::string SearchKey(const Variant& item) override { return GetMember(item, "SearchKey").ToString(); }
  // A read that raises gives an empty string instead of an error, so an object without a readable
  // EntryID can be compared like any other.
  std::string SafeEntryID(const Variant& object) override {
    return ValueOr([&] { return GetMember(object, "EntryID").ToString(); }, std::string());
  }
  // With the flag on, the item itself comes back in the wrapper's place, which is enough for a
  // caller that asks whether there is one. With the flag off the answer is Nothing, as for a
  // window whose item has no wrapper.
  Variant LiveWrapperOf(const Variant& item) override { return wrapped ? item : Variant::Nothing(); }
  Noted& noted;
  bool syncing = false;
  bool wrapped = true;
};

// Notes that the stage came this far and hands back the outcome the test chose. The default,
// kWindowGuard, lets the click go on to the window guard and the command chain; kEnds stops it
// here.
struct NotedBuiltIns : ItemWindowBuiltInButtons {
  explicit NotedBuiltIns(Noted& n) : noted(n) {}
  BuiltInOutcome Run(ButtonClick&) override {
    noted.ran.push_back("built-ins");
    return outcome;
  }
  Noted& noted;
  BuiltInOutcome outcome = BuiltInOutcome::kWindowGuard;
};

// One object plays all four command families, so their entries land in one list and the order
// between families can be checked. Each flag decides whether its command ends the chain or lets
// the click go on to the dispatcher.
struct NotedFamilies : ItemWindowOpen, ItemWindowLinkTo, ItemWindowNewItem, SearchWindowLinkButtons {
  explicit NotedFamilies(Noted& n) : noted(n) {}
  AfterCommand OpenLink(ButtonClick&) override {
    noted.ran.push_back("open link");
    return openLinkEnds ? AfterCommand::kEnds : AfterCommand::kGoesOn;
  }
  void OpenItem(ButtonClick&) override { noted.ran.push_back("open item"); }
  void OpenAssociation(ButtonClick&) override { noted.ran.push_back("open association"); }
  AfterCommand LinkTo(ButtonClick&) override {
    noted.ran.push_back("link to");
    // The entry is written before the error is raised, so the list shows that the command was
    // reached, and whatever would follow it in the chain must be missing.
    if (raise) Raise(err::ObjectNotSet, "clsCommandBarButton", "no owner");
    return linkToEnds ? AfterCommand::kEnds : AfterCommand::kGoesOn;
  }
  Variant AltNControl(ButtonClick&) override { return altN; }
  // The Tag noted is that of the source handed over, not of the clicked control. For ALTN the two
  // differ, which is how the test sees that the bar's own New button was used.
  void NewItem(ButtonClick&, const Variant& source) override {
    noted.ran.push_back("new item " + GetMember(source, "Tag").ToString());
  }
  void NewAssociation(ButtonClick&) override { noted.ran.push_back("new association"); }
  void LinkButtonClick(ButtonClick&) override { noted.ran.push_back("search links"); }
  Noted& noted;
  bool openLinkEnds = false;
  bool linkToEnds = false;
  bool raise = false;
  Variant altN = Variant::Nothing();
};

// The bar name is written in quotes so that an empty one stays visible: a click from the default
// explorer gives dispatch "QuorvelCommandBar", one from an item window gives dispatch "".
struct NotedDispatch : CommandDispatch {
  explicit NotedDispatch(Noted& n) : noted(n) {}
  void Dispatch(ButtonClick& click) override {
    noted.ran.push_back("dispatch \"" + click.barName + "\"");
    // Acts like a command that opens the status window while it runs. The pointer leads to the
    // status module's own flag, so the stage finds it changed when it reaches the exit point; left
    // null, the dispatch changes nothing.
    if (loadsStatus) *loadsStatus = true;
  }
  Noted& noted;
  bool* loadsStatus = nullptr;
};

class FirstStageTest : public runtime::test::RuntimeTest {
 protected:
  // The starting point of each test is a finished start-up, one explorer that is active with
  // nothing selected, and no item window. Tests change only what differs from this, and since the
  // fixture is built anew for each test, no change carries over.
  FirstStageTest() {
    application->With("ActiveExplorer", Variant(ObjectPtr(activeExplorer)))
        .With("ActiveInspector", Variant::Nothing())
        .With("Explorers", Variant(ObjectPtr(explorers)));
    explorers->With("Count", Variant::Long(1));
    activeExplorer->With("Caption", Variant("Contacts - Quorvel")).With("Selection", Variant::Nothing());
    objects.Application = Variant(ObjectPtr(application));
    objects.General = general;
    statusModule.bStartupComplete = true;
    // A click that names no bar is placed on this one. Its Parent is the active explorer, so by
    // default the clicked window and the active window are the same.
    explorerBar->With("Parent", Variant(ObjectPtr(activeExplorer)));
  }

  // An owner of that type; an explorer wrapper shows the active explorer.
  FakePtr Owner(const std::string& type, bool isDefault = true, bool searchForm = false) {
    // IsDefault and IsSearchForm are what separates the default explorer, a further explorer and a
    // search window in the routing table. A test for another window replaces GetExplorerObject
    // after this call.
    auto owner = FakeWrapper::Make(type);
    owner->With("IsDefault", Variant(isDefault)).With("IsSearchForm", Variant(searchForm));
    owner->With("GetExplorerObject", Variant(ObjectPtr(activeExplorer)));
    return owner;
  }

  // A click on a button with the Tag and Id, on `bar`, whose wrapper has
  // the owner; answers CancelDefault as it is afterwards.
  bool Click(const FakePtr& owner, const std::string& tag, std::int32_t id = 1, FakePtr bar = nullptr,
             bool cancel = false) {
    // Each click gets a new control and a new wrapper, so nothing a former click left in a wrapper
    // can influence the next one. The click goes in through Clicked, the wrapper's own entry, and
    // from there to the stage.
    auto control = FakeObject::Make("CommandBarButton");
    control->With("Tag", Variant(tag)).With("Id", Variant::Long(id)).With("Caption", Variant("Caption"));
    control->With("Parent", Variant(ObjectPtr(bar ? bar : explorerBar)));
    auto wrapper = std::make_shared<CommandBarButton>(stage, services, alive);
    wrapper->SetObject(Variant(ObjectPtr(control)));
    // The owner is what the stage routes by, so it has to be in place before Clicked is called. A
    // null pointer becomes Nothing, an owner that holds no object.
    wrapper->KeepParent(owner ? Variant(ObjectPtr(owner)) : Variant::Nothing());
    noted.ran.clear();
    // The flag is a local copy of the argument that the click may change. The starting value
    // matters: a test that expects False starts from true, and one that expects True starts from
    // false, so the result can only come from the click.
    wrapper->Clicked(Variant(ObjectPtr(control)), cancel);
    return cancel;
  }

  // An item window's bar showing the item.
  FakePtr WindowBar(const FakePtr& item) {
    // The bar leads to its window through Parent, and the window to its item through CurrentItem.
    // A null item gives a window that shows Nothing, a case the guards must also stop.
    auto window = FakeObject::Make("Inspector");
    window->With("CurrentItem", item ? Variant(ObjectPtr(item)) : Variant::Nothing());
    auto bar = FakeObject::Make("CommandBar");
    bar->With("Parent", Variant(ObjectPtr(window)));
    return bar;
  }
  // The EntryID and the search key are separate arguments because the guards compare both: two
  // items may share "E2" and still differ by "K2" and "K9".
  static FakePtr Item(const std::string& entryId, const std::string& searchKey = "K") {
    auto item = FakeObject::Make("ContactItem");
    item->With("EntryID", Variant(entryId)).With("SearchKey", Variant(searchKey)).With("Alias", Variant("Contacts"));
    return item;
  }
  // GetClassItem is how an item's wrapper names the item it stands for. With a null item the
  // wrapper exists but answers Nothing, and such a click must end before the built-in buttons are
  // asked.
  FakePtr ItemOwner(const FakePtr& item) {
    auto owner = FakeWrapper::Make("clsContactItem");
    owner->With("GetClassItem", item ? Variant(ObjectPtr(item)) : Variant::Nothing());
    return owner;
  }
  // Sets the active item window, which the window guard looks at. It is independent of the bar
  // passed to Click, so the clicked window and the active window can show different items.
  void ActiveWindowShows(const FakePtr& item) {
    auto window = FakeObject::Make("Inspector");
    window->With("CurrentItem", Variant(ObjectPtr(item)));
    application->With("ActiveInspector", Variant(ObjectPtr(window)));
  }

  FakePtr application = FakeObject::Make("Application");
  FakePtr activeExplorer = FakeObject::Make("Explorer");
  FakePtr explorers = FakeObject::Make("Explorers");
  FakePtr explorerBar = FakeObject::Make("CommandBar");
  std::shared_ptr<runtime::test::FakeGeneral> general = runtime::test::FakeGeneral::Make();
  dialogs::StatusModuleState statusModule{tracer, translator, session};
  runtime::test::FakeStatusWindow statusWindow;
  runtime::test::RecordingBoxes recordingBoxes;
  // The order of these members matters. Members are initialised as declared, so the list must come
  // before the four parts that keep a reference to it, and the stage comes after everything it is
  // given.
  Noted noted;
  NotedSession firstStageSession{noted};
  NotedBuiltIns builtIns{noted};
  NotedFamilies families{noted};
  NotedDispatch dispatcher{noted};
  // The families object is passed four times, once for each interface it implements. The stage
  // works on the fixture's own objects, so a change a test makes to a flag between two clicks
  // takes effect at the next click.
  FirstStage stage{{tracer, objects, recordingBoxes, statusModule, statusWindow, firstStageSession, builtIns, families,
                    families, families, families, dispatcher}};
  NoWrapperServices services;
  std::shared_ptr<int> alive = std::make_shared<int>(0);
};

using Ran = std::vector<std::string>;

// The first stage's table: rows 1 to 7 and 15 by Tag, Id, owner, IsDefault,
// IsSearchForm and the start-up's end.
TEST_F(FirstStageTest, TheTableRoutesEachClickByItsOwner) {
  struct Case {
    const char* what;
    std::string tag;
    std::int32_t id;
    std::string owner;
    bool isDefault;
    bool searchForm;
    bool startupComplete;
    Ran ran;
  };
  // Only the default explorer and the combo box's control pass the bar name on; other explorers
  // and search windows dispatch with an empty one. In a search window "QVL New" is dispatched,
  // while "QV New;Alias=Contacts" goes to the link buttons, so the two kinds of New must stay
  // apart.
  const std::vector<Case> cases = {
      {"logging before the start-up's end", "Logging", 1, "clsExplorer", true, false, false, {"logging"}},
      {"logging from an item window", "LOGGING", 1, "clsContactItem", true, false, true, {"logging"}},
      {"1975 passes through", "QV Print", 1975, "clsExplorer", true, false, true, {}},
      {"nothing before the start-up's end", "QV Print", 1, "clsExplorer", true, false, false, {}},
      {"a combo box's control", "Open Recent", 1, "CommandBarComboBox", true, false, true,
       {"dispatch \"QuorvelCommandBar\""}},
      {"the default explorer", "QV Print", 1, "clsExplorer", true, false, true, {"dispatch \"QuorvelCommandBar\""}},
      {"the default explorer's New", "QVL New", 1, "clsExplorer", true, false, true,
       {"dispatch \"QuorvelCommandBar\""}},
      {"another explorer", "QV Print", 1, "clsExplorer", false, false, true, {"dispatch \"\""}},
      {"the client's own explorer", "QV Print", 1, "Explorer", false, false, true, {"dispatch \"\""}},
      {"a search window's link button", "QV Link", 1, "clsExplorer", false, true, true, {"search links"}},
      {"a search window's New", "QVL New", 1, "clsExplorer", false, true, true, {"dispatch \"\""}},
      {"a search window's item-window command", "QV New;Alias=Contacts", 1, "clsExplorer", false, true, true,
       {"search links"}},
  };
  for (const Case& c : cases) {
    statusModule.bStartupComplete = c.startupComplete;
    // The combo box's control is a plain object without IsDefault, IsSearchForm or
    // GetExplorerObject, unlike the wrappers made by Owner. Its row must therefore be settled by
    // the type alone.
    auto owner = c.owner == "CommandBarComboBox" ? FakeObject::Make(c.owner) : Owner(c.owner, c.isDefault, c.searchForm);
    // CancelDefault goes in as true for each row. Only for the pass-through Id is the result
    // checked, and there False shows that the stage itself reset it.
    const bool cancel = Click(owner, c.tag, c.id, nullptr, true);
    EXPECT_EQ(noted.ran, c.ran) << c.what;
    if (c.id == kPassThroughId) {
      EXPECT_FALSE(cancel) << c.what << ": the client's own action runs";
    }
  }
}

TEST_F(FirstStageTest, TheClickedControlIsTheSessionsCommandBarControlOnceLoggingIsPast) {
  Click(Owner("clsExplorer"), "QV Print");
  ASSERT_TRUE(general->CommandBarCtrl.HoldsObject());
  EXPECT_EQ(GetMember(general->CommandBarCtrl, "Tag").ToString(), "QV Print");
}

// With two explorers, "QVL New" and "QV CLink" run only in the wrapper of
// the active one: another caption, or another size of the "Quorvel" bar.
TEST_F(FirstStageTest, TheActiveExplorerGuardLetsOnlyTheActiveExplorersWrapperAct) {
  // The count of explorers is still 1 in this first part, so the differing captions alone,
  // "Companies - Quorvel" against "Contacts - Quorvel", are enough to stop the click.
  auto other = FakeObject::Make("Explorer");
  other->With("Caption", Variant("Companies - Quorvel"));
  auto owner = Owner("clsExplorer");
  owner->With("GetExplorerObject", Variant(ObjectPtr(other)));
  Click(owner, "QVL New");
  EXPECT_TRUE(noted.ran.empty()) << "another window's caption";
  Click(owner, "QV CLink");
  EXPECT_TRUE(noted.ran.empty());
  Click(owner, "QV Print");
  EXPECT_EQ(noted.ran, Ran{"dispatch \"QuorvelCommandBar\""}) << "the guard is for the two Tags only";

  // Same caption, two explorers: the bar "Quorvel" tells them apart.
  auto barOf = [](std::int32_t count) {
    // Builds the path the guard follows, from the window's CommandBars to a bar, its Controls and
    // their Count. Only the count varies, so it is the single difference between the two windows.
    auto controls = FakeObject::Make("CommandBarControls");
    controls->With("Count", Variant::Long(count));
    auto bar = FakeObject::Make("CommandBar");
    bar->With("Controls", Variant(ObjectPtr(controls)));
    auto bars = FakeObject::Make("CommandBars");
    bars->With("Item", Variant(ObjectPtr(bar)));
    return bars;
  };
  // With equal captions, the wrapper's window has 9 controls on the bar and the active one 12, so
  // the click is dropped. Once both have 12, nothing distinguishes the windows any more and the
  // same click is dispatched.
  other->With("Caption", Variant("Contacts - Quorvel")).With("CommandBars", Variant(ObjectPtr(barOf(9))));
  activeExplorer->With("CommandBars", Variant(ObjectPtr(barOf(12))));
  explorers->With("Count", Variant::Long(2));
  Click(owner, "QVL New");
  EXPECT_TRUE(noted.ran.empty()) << "another bar size";
  other->With("CommandBars", Variant(ObjectPtr(barOf(12))));
  Click(owner, "QVL New");
  EXPECT_EQ(noted.ran, Ran{"dispatch \"QuorvelCommandBar\""});
}

TEST_F(FirstStageTest, Built1978AddsTheSelectedContactToTheRecentListOnlyFromAFolder) {
  // The control has an empty Tag, so its Id alone leads to the recent list. The addition comes
  // before the dispatch and does not replace it: with ActivateFromFolder off, only the recent
  // entry disappears and the dispatch stays.
  auto selection = FakeObject::Make("Selection");
  selection->With("Count", Variant::Long(1)).With("Item", Variant(ObjectPtr(Item("E1"))));
  activeExplorer->With("Selection", Variant(ObjectPtr(selection)));
  general->ActivateFromFolder = true;
  Click(Owner("clsExplorer"), "", kRecentSelectionId);
  EXPECT_EQ(noted.ran, (Ran{"recent Contacts", "dispatch \"QuorvelCommandBar\""}));
  general->ActivateFromFolder = false;
  Click(Owner("clsExplorer"), "", kRecentSelectionId);
  EXPECT_EQ(noted.ran, Ran{"dispatch \"QuorvelCommandBar\""});
}

TEST_F(FirstStageTest, TheDefaultExplorersWrapperIgnoresAClickOnAnItemWindowsBar) {
  // The owner is the default explorer's wrapper, but the bar's Parent is an item window. The click
  // belongs to that window's wrapper, and acting here as well would run the command twice.
  Click(Owner("clsExplorer"), "QV Print", 1, WindowBar(Item("E1")));
  EXPECT_TRUE(noted.ran.empty());
}

// Rows 8 to 14 belong to the built-in buttons; what they leave goes to the
// window guard and on.
TEST_F(FirstStageTest, AnItemWindowsClickRunsTheBuiltInsThenTheItemWindowChain) {
  auto item = Item("E1");
  Click(ItemOwner(item), "QV Print");
  EXPECT_EQ(noted.ran, (Ran{"built-ins", "dispatch \"\""}));
  // With kEnds the list stops at the built-ins: neither a command family nor the dispatcher may
  // run after a button that has already dealt with the click.
  builtIns.outcome = BuiltInOutcome::kEnds;
  Click(ItemOwner(item), "Save and Close");
  EXPECT_EQ(noted.ran, Ran{"built-ins"});
  builtIns.outcome = BuiltInOutcome::kWindowGuard;
  Click(ItemOwner(nullptr), "QV Print");
  EXPECT_TRUE(noted.ran.empty()) << "an owner without its item does nothing";
}

// With two item windows, the click reaches both windows' wrappers: only the
// one whose item the clicked window shows acts.
TEST_F(FirstStageTest, TheGuardsLetOnlyTheClickedItemWindowsWrapperAct) {
  auto mine = Item("E1", "K1");
  auto other = Item("E2", "K2");
  // The active window shows E2 for the whole test, while the owner and the clicked bar change from
  // click to click. The place where the list stops shows which guard stopped the click: empty for
  // the first, "built-ins" for the window guard.
  ActiveWindowShows(other);
  Click(ItemOwner(mine), "QV Print", 1, WindowBar(other));
  EXPECT_TRUE(noted.ran.empty()) << "the clicked window shows another item";
  Click(ItemOwner(other), "QV Print", 1, WindowBar(other));
  EXPECT_EQ(noted.ran, (Ran{"built-ins", "dispatch \"\""}));
  Click(ItemOwner(Item("E2", "K9")), "QV Print", 1, WindowBar(other));
  EXPECT_TRUE(noted.ran.empty()) << "the same EntryID with another search key";
  Click(ItemOwner(other), "QV Print", 1, WindowBar(nullptr));
  EXPECT_TRUE(noted.ran.empty()) << "the clicked window shows no item";
  // The window guard: a bar of no item window, another item active.
  Click(ItemOwner(mine), "QV Print", 1, explorerBar);
  // The bar belongs to an explorer, so there is no clicked item to compare and the built-ins run.
  // The window guard then sets the wrapper's E1 against the active window's E2 and stops the click
  // before the chain.
  EXPECT_EQ(noted.ran, Ran{"built-ins"});
  // Without a live wrapper for the item of the clicked window, the first guard no longer holds the
  // click back, although that window shows E2 and the owner has E1. The built-ins run, and the
  // window guard has to stop the rest.
  firstStageSession.wrapped = false;
  Click(ItemOwner(mine), "QV Print", 1, WindowBar(other));
  EXPECT_EQ(noted.ran, Ran{"built-ins"}) << "the window guard still compares the active window's item";
}

// Rows 16 to 22 in their order.
TEST_F(FirstStageTest, TheItemWindowChainRunsTheFirstCommandItsTagNames) {
  auto item = Item("E1");
  struct Case {
    std::string tag;
    Ran ran;
  };
  // Open Link and Link to come back with kGoesOn here, so the dispatcher still follows; the open
  // and new commands end the chain by themselves. Tags are matched without regard to case, as "qv
  // new" shows, and ALTN goes on to the dispatcher while the bar has no New button of its own.
  const std::vector<Case> cases = {
      {"QV Open Link", {"built-ins", "open link", "dispatch \"\""}},
      {"QV Open Contacts", {"built-ins", "open item"}},
      {"QV Link to Company", {"built-ins", "link to", "dispatch \"\""}},
      {"QV New;Alias=Tasks", {"built-ins", "new item QV New;Alias=Tasks"}},
      {"qv new", {"built-ins", "new item qv new"}},
      {"QV New Association", {"built-ins", "new association"}},
      {"QV Open Association", {"built-ins", "open association"}},
      {"ALTN", {"built-ins", "dispatch \"\""}},
      {"QV Print", {"built-ins", "dispatch \"\""}},
  };
  for (const Case& c : cases) {
    Click(ItemOwner(item), c.tag);
    EXPECT_EQ(noted.ran, c.ran) << c.tag;
  }
  // The same two Tags as in the table, now with commands that report kEnds: the dispatcher's entry
  // must vanish and nothing else may change.
  families.openLinkEnds = true;
  families.linkToEnds = true;
  Click(ItemOwner(item), "QV Open Link");
  EXPECT_EQ(noted.ran, (Ran{"built-ins", "open link"}));
  Click(ItemOwner(item), "QV Link to Company");
  EXPECT_EQ(noted.ran, (Ran{"built-ins", "link to"}));
  auto own = FakeObject::Make("CommandBarButton");
  own->With("Tag", Variant("QV New"));
  families.altN = Variant(ObjectPtr(own));
  Click(ItemOwner(item), "ALTN");
  EXPECT_EQ(noted.ran, (Ran{"built-ins", "new item QV New"})) << "ALTN runs the bar's own New";
  // The click starts with CancelDefault false, and the noted built-ins do not touch it, so the
  // True comes from the stage's own handling of this Id.
  EXPECT_TRUE(Click(ItemOwner(item), "QV Print", kSendId)) << "2617 leaves CancelDefault True";
}

TEST_F(FirstStageTest, AnErrorInTheItemWindowChainIsShownAndTheExitPointRuns) {
  families.raise = true;
  // Set beforehand so that the check at the end means something: the flag can only be False again
  // if the exit point also ran after the error.
  statusModule.bCancelProcess = true;
  Click(ItemOwner(Item("E1")), "QV Link to Company");
  EXPECT_EQ(noted.ran, (Ran{"built-ins", "link to"}));
  ASSERT_EQ(recordingBoxes.prompts.size(), 1u);
  // Comparing rfind with position 0 tests only the beginning of the text. The prompt must open
  // with the procedure and the module, followed on the next line by 91, the number of the raised
  // ObjectNotSet error, and a tab.
  EXPECT_EQ(recordingBoxes.prompts[0].rfind("oCommandBarButton_Click - clsCommandBarButton\n91\t", 0), 0u)
      << recordingBoxes.prompts[0];
  EXPECT_FALSE(statusModule.bCancelProcess);
}

// The exit point: the window a command loaded goes, the cancel flag is
// reset; a window another operation shows (and its Cancel) stays, and so
// does the window of a favourites synchronisation.
TEST_F(FirstStageTest, TheExitPointClearsOnlyWhatTheClicksOwnCommandsLeft) {
  // A reference to the status module's own flag, so the assignments below change what the stage
  // reads. What matters is its value when the click begins: false means that a window found at the
  // exit point was loaded by this click.
  bool& loaded = statusModule.bStatusFormLoaded;
  dispatcher.loadsStatus = &loaded;
  statusModule.bCancelProcess = true;
  Click(Owner("clsExplorer"), "QV Print");
  EXPECT_EQ(statusWindow.calls, std::vector<std::string>{"unload"});
  EXPECT_FALSE(statusModule.bCancelProcess);

  // Another operation shows the window, and its user pressed Cancel.
  statusWindow.calls.clear();
  // Now the flag is already true when the click begins. The dispatcher sets it to true again, so
  // at the end it looks the same as before; only the state noted on entry tells whose window it
  // is.
  loaded = true;
  statusModule.bCancelProcess = true;
  Click(Owner("clsExplorer"), "QV Print");
  EXPECT_TRUE(statusWindow.calls.empty()) << "the other operation's window stays";
  EXPECT_TRUE(statusModule.bCancelProcess) << "and its Cancel is not lost";
  // Also a click that ends at once, before the start-up's end.
  statusModule.bStartupComplete = false;
  Click(Owner("clsExplorer"), "QV Print");
  EXPECT_TRUE(statusWindow.calls.empty());
  EXPECT_TRUE(statusModule.bCancelProcess);

  // The cancel flag is still True from the step before, and no window is loaded when this click
  // starts. So the two halves of the exit point part ways: the flag is reset, while the
  // synchronisation keeps the window that the dispatch reported as loaded.
  statusModule.bStartupComplete = true;
  loaded = false;
  firstStageSession.syncing = true;
  Click(Owner("clsExplorer"), "QV Print");
  EXPECT_TRUE(statusWindow.calls.empty()) << "a synchronisation's window stays";
  EXPECT_FALSE(statusModule.bCancelProcess);
}

TEST_F(FirstStageTest, EntryAndExitAreTracedWithTheWrapper) {
  tracer.LoggingOn = true;
  Click(Owner("clsExplorer"), "QV Print", 4);
  std::vector<std::string> own;
  for (const auto& line : LogLines()) {
    // Other parts may write to the same log, so only lines naming this class are kept. Exactly two
    // must remain, the entry first and the exit second.
    if (line.find("clsCommandBarButton") != std::string::npos) own.push_back(line);
  }
  ASSERT_EQ(own.size(), 2u);
  // The entry line carries the Tag, the Id and the beginning of the caption, joined by bars: "QV
  // Print", 4 and "Capt" for this click.
  EXPECT_NE(own[0].find("oCommandBarButton_Click - QV Print|4|Capt"), std::string::npos) << own[0];
  EXPECT_NE(own[0].find("Initialize"), std::string::npos);
  EXPECT_NE(own[1].find("Terminate"), std::string::npos);
}

}  // namespace
}  // namespace qv::commands
