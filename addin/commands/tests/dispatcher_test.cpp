// The general dispatcher's chain: one Tag per row reaches that row's
// command (and the rows that let the chain go on let later ones run), a Tag
// no row matches runs nothing, the entry and exit are traced with the
// button's Tag, Id and Caption as they are then, and a command that raises
// shows nothing and still lets the exit be traced.
#include "addin/commands/dispatcher.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "addin/commands/command_bar_button.h"
#include "addin/commands/tests/ignored_clicks.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/error.h"

namespace qv::commands {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakeWrapper;
using C = ChainCommandName;

// A command that writes down that it ran, and does what the test asks.
struct NotedCommand : ChainCommand {
  // The command holds a reference to the fixture's vector, so the temporary put into the map and
  // the element that stays there note into the same list. That vector must outlive the commands.
  NotedCommand(C name, std::vector<C>& ran) : name_(name), ran_(ran) {}
  void Run(DispatchClick& dispatch) override {
    // The name is noted before the action runs, so a command whose action raises still counts as
    // having run; the test of a raising command depends on this order.
    ran_.push_back(name_);
    if (action) action(dispatch);
  }
  // Empty unless a test sets it, and then Run only notes the name. Tests set it on the map's
  // element after registration, which works because the dispatcher runs that same object and not a
  // copy.
  std::function<void(DispatchClick&)> action;

 private:
  C name_;
  std::vector<C>& ran_;
};

class DispatcherTest : public runtime::test::RuntimeTest {
 protected:
  DispatcherTest() {
    // Casting the counter to the enumeration needs enumerators that run from 0 without gaps up to
    // kCount. With one command for each name, a row that wrongly matches shows up in the list
    // instead of passing unnoticed.
    for (std::size_t i = 0; i < static_cast<std::size_t>(C::kCount); ++i) {
      const auto name = static_cast<C>(i);
      commands.emplace(name, NotedCommand(name, ran));
    }
    // The binding must be a reference: registering a loop copy would leave the dispatcher with a
    // command that ends with the iteration. Elements of a std::map keep their address, so the
    // registration stays good.
    for (auto& [name, command] : commands) dispatcher.Register(name, command);
  }

  // A click on a button with that Tag (the wrapper holding it) whose owner
  // has that type name.
  void Click(const std::string& tag, std::int32_t id = 1, const std::string& owner = "clsExplorer") {
    // The button, its owner and the wrapper are kept in the fixture, not in locals, so that a
    // command's action can change the very button being clicked while the chain is still running.
    control = FakeObject::Make("CommandBarButton");
    control->With("Tag", Variant(tag)).With("Id", Variant::Long(id)).With("Caption", Variant("Cap"));
    ownerObject = FakeWrapper::Make(owner);
    wrapper = std::make_shared<CommandBarButton>(clicks, services, alive);
    wrapper->SetObject(Variant(ObjectPtr(control)));
    wrapper->KeepParent(Variant(ObjectPtr(ownerObject)));
    bool cancel = false;
    ButtonClick click(*wrapper, Variant(ObjectPtr(control)), cancel);
    // Cleared just before the dispatch, so the list holds the commands of the latest click alone
    // and a test can click several times.
    ran.clear();
    dispatcher.Dispatch(click);
  }

  test::IgnoredClicks clicks;
  NoWrapperServices services;
  std::shared_ptr<int> alive = std::make_shared<int>(0);
  // Declared before the commands that refer to it, as the commands are before the dispatcher.
  // Members are destroyed in reverse, so nothing outlives what it points to.
  std::vector<C> ran;
  std::map<C, NotedCommand> commands;
  runtime::test::RecordingBoxes recordingBoxes;
  GeneralDispatcher dispatcher{tracer, recordingBoxes};
  std::shared_ptr<FakeObject> control;
  std::shared_ptr<FakeWrapper> ownerObject;
  std::shared_ptr<CommandBarButton> wrapper;
};

TEST_F(DispatcherTest, TheChainHasItsFiftySixRowsInOrder) {
  const auto& chain = Chain();
  // Row numbers are the index plus one, which is what ties LastLeavingRow to the table: chain[17]
  // is row 18, the one that sets the tested Tag and where an empty Tag ends the chain.
  for (std::size_t i = 0; i < chain.size(); ++i) EXPECT_EQ(chain[i].order, static_cast<int>(i) + 1);
  EXPECT_EQ(chain[17].test, ChainTest::kSetTestedTag);
}

// One Tag per row, with the commands it reaches in order: a row that lets
// the chain go on is followed by the later rows' tests, which it does not
// match (the recent-items guard lets its three commands follow).
TEST_F(DispatcherTest, EachRowsTagReachesItsCommand) {
  struct Case {
    int row;
    std::string tag;
    std::vector<C> reached;
    // The row at which the chain stopped, or 0 when it ran through to its end. It also tells apart
    // rows that share a command: "QV Delete" and "Remove Link" both run kDeleteOrRemoveLink, but
    // leave at 2 and 3.
    int leavingRow;
  };
  // Row 13 appears twice because two Tags reach it, and row 18 is absent because it runs no
  // command. "Show Recent" meets the guard of row 20 and nothing after it, while "Open Recent"
  // passes the guard and then leaves at row 21.
  const std::vector<Case> cases = {
      {1, "Parameters Language: German", {C::kParametersLanguage}, 0},
      {2, "QV Delete", {C::kDeleteOrRemoveLink}, 2},
      {3, "Remove Link", {C::kDeleteOrRemoveLink}, 3},
      {4, "QV Remove Link", {C::kRemoveLinkFromList}, 0},
      {5, "Quorvel Direct Contacts", {C::kDirectView}, 0},
      {6, "Quorvel Search Contacts", {C::kTabPageSearch}, 0},
      {7, "Link to Quorvel", {C::kLinkToQuorvel}, 0},
      {8, "Refresh Contacts", {C::kRefreshContacts}, 0},
      {9, "Refresh Recipients", {C::kRefreshRecipients}, 0},
      {10, "Create Quorvel Contact", {C::kCreateQuorvelContact}, 0},
      {11, "Flag Private", {C::kFlagPrivate}, 0},
      {12, "Linked Journal", {C::kLinkedActivity}, 0},
      {13, "Reply All", {C::kReplyOrForward}, 0},
      {13, "Forward", {C::kReplyOrForward}, 0},
      {14, "Save Attachments", {C::kSaveAttachments}, 14},
      {15, "Load Recipients", {C::kLoadRecipients}, 0},
      {16, "Related Contacts", {C::kRelatedItems}, 0},
      {17, "QV Print", {C::kPrint}, 0},
      {19, "Alias=Tasks;Action=Add", {C::kTagNewItem}, 0},
      {20, "Show Recent", {C::kRecentGuard}, 0},
      {21, "Open Recent", {C::kRecentGuard, C::kOpenRecent}, 21},
      {22, "Email Recent", {C::kRecentGuard, C::kEmailRecent}, 22},
      {23, "Clear Recent", {C::kRecentGuard, C::kClearRecent}, 23},
      {24, "Save Views", {C::kSaveViews}, 24},
      {25, "Restore Views", {C::kRestoreViews}, 25},
      {26, "Switch Quorvel Folders", {C::kSwitchFolders}, 26},
      {27, "QVL About", {C::kAbout}, 27},
      {28, "Folder Setup Wizard", {C::kSetupWizard}, 28},
      {29, "QVL New", {C::kNewItemInFolder}, 29},
      {30, "Setup Favorites", {C::kSetupFavorites}, 30},
      {31, "QVL Help", {C::kHelp}, 31},
      {32, "Export to Quorvel", {C::kExportToQuorvel}, 32},
      {33, "Attach to Personal Contact", {C::kAttachToPersonalContact}, 33},
      {34, "Publish Form to Folder", {C::kPublishToFolder}, 34},
      {35, "Publish Form to Personal Folder", {C::kPublishToPersonal}, 35},
      {36, "Publish Form to Organization", {C::kPublishToOrganization}, 36},
      {37, "Go to Active Quorvel Folder", {C::kActiveQuorvelFolder}, 37},
      {38, "Restore Folder Defaults", {C::kRestoreFolderDefaults}, 38},
      {39, "Save Folder Defaults", {C::kSaveFolderDefaults}, 39},
      {40, "Verify Custom Fields", {C::kVerifyCustomFields}, 40},
      {41, "Import Data", {C::kImportData}, 41},
      {42, "_New Contact", {C::kNewContact}, 42},
      {43, "_New Company", {C::kNewCompany}, 43},
      {44, "LinkMail", {C::kLinkMail}, 44},
      {45, "Synchronize Contact", {C::kSynchronizeContact}, 45},
      {46, "Open Sync Contact", {C::kOpenSyncContact}, 46},
      {47, "Synchronize All Contacts", {C::kSynchronizeAllContacts}, 47},
      {48, "ReSynchronize All Contacts", {C::kResynchronizeAllContacts}, 48},
      {49, "Deselect Contacts", {C::kDeselectContacts}, 49},
      {50, "qvInstallWord", {C::kInstallWordToolbar}, 50},
      {51, "qvUninstallWord", {C::kUninstallWordToolbar}, 51},
      {52, "Create TTX", {C::kCreateTtx}, 52},
      {53, "QV GOTO=00112233", {C::kGoTo}, 53},
      {54, "Language Settings", {C::kLanguageSettings}, 54},
      {55, "Process Conflicts", {C::kProcessConflicts}, 55},
      {56, "New Message to Contact(s)", {C::kNewMessageToContacts}, 56},
  };
  // One dispatcher serves all the cases, so they also show that the leaving row starts afresh with
  // each click: "Remove Link" leaves at 3, and the next case, "QV Remove Link", must report 0
  // again.
  for (const Case& c : cases) {
    Click(c.tag);
    EXPECT_EQ(ran, c.reached) << "row " << c.row << " \"" << c.tag << "\"";
    EXPECT_EQ(dispatcher.LastLeavingRow(), c.leavingRow) << "row " << c.row << " \"" << c.tag << "\"";
  }
}

TEST_F(DispatcherTest, TheRowsThatTestMoreThanTheTagHoldOnlyWithIt) {
  // The Tag matches no row, so the Id alone brings the click to the print command. Click's default
  // Id of 1 keeps this path out of the other tests.
  Click("Anything", 4);
  EXPECT_EQ(ran, std::vector<C>{C::kPrint}) << "the wrapped button's Id 4 prints";
  Click("Anything", 2521);
  EXPECT_EQ(ran, std::vector<C>{C::kPrint});
  // The same Tag is tried with three kinds of owner: clsExplorer in the table above,
  // clsContactItem here, and a bare "Explorer", which must be refused. The owner's type name is
  // thus part of the match.
  Click("Export to Quorvel", 1, "clsContactItem");
  EXPECT_EQ(ran, std::vector<C>{C::kExportToQuorvel}) << "a contact's window imports its own contact";
  Click("Export to Quorvel", 1, "Explorer");
  EXPECT_TRUE(ran.empty()) << "Export to Quorvel only from the product's explorer or an item window";
  Click("Alias=;Action=Add");
  EXPECT_TRUE(ran.empty()) << "an empty alias makes no new item";
}

TEST_F(DispatcherTest, ATagNoRowMatchesRunsNothingAndAnEmptyTagEndsAtTheTestedTag) {
  Click("Del Icon");
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(dispatcher.LastLeavingRow(), 0);
  // Both clicks run nothing, so the leaving row is what distinguishes them: the unknown Tag passes
  // every row and gives 0, the empty one stops at row 18 before the later rows are tested.
  Click("");
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(dispatcher.LastLeavingRow(), 18);
}

// A button the wrapper no longer holds is tested by the name of its
// built-in Id; the tested Tag that a command clears matches no later row.
TEST_F(DispatcherTest, TheTestedTagComesFromTheWrappedButtonOrTheBuiltInId) {
  EXPECT_EQ(BuiltInTagName(5433, "x"), "New Appointment");
  EXPECT_EQ(BuiltInTagName(1979, "x"), "New Task");
  EXPECT_EQ(BuiltInTagName(5677, "x"), "New Journal");
  EXPECT_EQ(BuiltInTagName(42, "x"), "x");

  // Row 19's command replaces the tested Tag while the button keeps its own. That "QVL About" then
  // matches at row 27 proves the later rows read the replaced value.
  commands.at(C::kTagNewItem).action = [](DispatchClick& d) { d.testedTag = "QVL About"; };
  Click("Alias=Contacts;Action=Open");
  EXPECT_EQ(ran, (std::vector<C>{C::kTagNewItem, C::kAbout})) << "later rows test the tested Tag";

  // The clicked control says "QVL Help"; the wrapped button is gone.
  control = FakeObject::Make("CommandBarButton");
  control->With("Tag", Variant("QVL Help")).With("Id", Variant::Long(1)).With("Caption", Variant("Help"));
  // This wrapper never gets SetObject, so it holds no button, and Click can't be used because it
  // would supply one. The Id of 1 has no built-in name here, so the clicked control's own Tag has
  // to decide.
  wrapper = std::make_shared<CommandBarButton>(clicks, services, alive);
  bool cancel = false;
  ButtonClick click(*wrapper, Variant(ObjectPtr(control)), cancel);
  ran.clear();
  dispatcher.Dispatch(click);
  EXPECT_EQ(ran, std::vector<C>{C::kHelp});
}

// The rows after a command test the button's Tag as that command left it.
TEST_F(DispatcherTest, RowsAfterACommandTestTheTagItLeft) {
  // The lambda reads the fixture's control when it runs, and so changes the button that Click has
  // just made. The new Tag matches at row 16, although the chain was entered with a Tag for row 1.
  commands.at(C::kParametersLanguage).action = [&](DispatchClick&) {
    control->With("Tag", Variant("Related Journals"));
  };
  Click("Parameters Language: X");
  EXPECT_EQ(ran, (std::vector<C>{C::kParametersLanguage, C::kRelatedItems}));

  // The Tag clicked below contains "Related", yet row 16 must not run: by then the button says
  // "Link to Quorvel", which row 7 takes.
  commands.at(C::kParametersLanguage).action = [&](DispatchClick&) {
    control->With("Tag", Variant("Link to Quorvel"));
  };
  Click("Parameters Language: Related");
  EXPECT_EQ(ran, (std::vector<C>{C::kParametersLanguage, C::kLinkToQuorvel}));
}

TEST_F(DispatcherTest, EntryAndExitAreTracedWithTheButtonAsItIsThen) {
  tracer.LoggingOn = true;
  // Tag and Caption change but the Id does not, so the exit line must read "PL: X|7|New", with the
  // two new values around the old 7. The new Tag matches no later row.
  commands.at(C::kParametersLanguage).action = [&](DispatchClick&) {
    control->With("Tag", Variant("PL: X")).With("Caption", Variant("New"));
  };
  Click("Parameters Language: X", 7);
  const auto lines = LogLines();
  std::vector<std::string> dispatcherLines;
  for (const auto& line : lines) {
    if (line.find("modCommandBar") != std::string::npos) dispatcherLines.push_back(line);
  }
  ASSERT_EQ(dispatcherLines.size(), 2u);
  EXPECT_NE(dispatcherLines[0].find("oCommandBarButton_Click - Parameters"), std::string::npos) << dispatcherLines[0];
  EXPECT_NE(dispatcherLines[0].find("Initialize"), std::string::npos);
  EXPECT_NE(dispatcherLines[1].find("oCommandBarButton_Click - PL: X|7|New"), std::string::npos) << dispatcherLines[1];
  EXPECT_NE(dispatcherLines[1].find("Terminate"), std::string::npos);
}

TEST_F(DispatcherTest, ACommandThatRaisesShowsNothingAndTheExitIsStillTraced) {
  tracer.LoggingOn = true;
  commands.at(C::kDeleteOrRemoveLink).action = [](DispatchClick&) {
    Raise(err::ObjectNotSet, "modCommandBar", "the item was deleted meanwhile");
  };
  Click("QV Delete");
  EXPECT_EQ(ran, std::vector<C>{C::kDeleteOrRemoveLink});
  EXPECT_TRUE(recordingBoxes.prompts.empty());
  const auto lines = LogLines();
  // Checked as a fatal assertion because back() on an empty vector is undefined. The last line
  // must be the exit trace, which shows that it was written after the command had raised.
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("Terminate"), std::string::npos) << lines.back();
  EXPECT_NE(lines.back().find("modCommandBar"), std::string::npos) << lines.back();
}

}  // namespace
}  // namespace qv::commands
