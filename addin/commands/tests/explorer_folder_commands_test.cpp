// The explorer's folder-set and navigation commands: Switch Quorvel
// Folders and the setup wizard's command (cancelled, the same root,
// another root), Active Quorvel Folder and the go-to entries.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "addin/commands/command_bar_button.h"
#include "addin/commands/tests/ignored_clicks.h"
#include "addin/commands/folder_navigation.h"
#include "addin/commands/folder_set_commands.h"
#include "addin/runtime/test_support/runtime_test_support.h"

namespace qv::commands {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakePtr;

// EntryID and StoreID are kept apart from the name because the commands identify folders by them:
// two separate objects can stand for one folder, as the wizard's "same root" row needs.
FakePtr FolderOf(const std::string& name, const std::string& entryId, const std::string& storeId) {
  auto folder = FakeObject::Make("MAPIFolder");
  folder->With("Name", Variant(name)).With("EntryID", Variant(entryId)).With("StoreID", Variant(storeId));
  return folder;
}

// An explorer window showing no folder yet.
FakePtr FolderExplorer() {
  // CurrentFolder is set to Nothing explicitly, so a window that no command has moved reads as
  // "(none)", and a test can tell "left alone" from "moved to a folder".
  auto explorer = FakeObject::Make("Explorer");
  explorer->With("CurrentFolder", Variant::Nothing());
  return explorer;
}

std::string FolderNameOf(const Variant& folder) {
  return folder.HoldsObject() ? GetMember(folder, "Name").ToString() : "(none)";
}

// The session: the root, what the wizard leaves as root, the explorers,
// the folders by EntryID and store, and what was done.
struct FolderSetNavigationFake : FolderSetSession, FolderNavigationSession {
  // One root serves both interfaces, through QuorvelFolder and RootFolder, so the folder-set
  // commands and the navigation commands see the same state.
  Variant root = Variant(ObjectPtr(FolderOf("Quorvel", "ROOT1", "PUBLIC")));
  // Used only while wizardTouches is true. False stands for a cancelled wizard that leaves the
  // root alone; true with Nothing here stands for a root that was lost on the way.
  Variant wizardLeaves = Variant::Nothing();
  bool wizardTouches = false;
  // Two distinct windows, so that a test can see which of them a command moved.
  FakePtr active = FolderExplorer();
  FakePtr first = FolderExplorer();
  std::map<std::string, Variant> folders;  // EntryID + "@" + StoreID
  std::map<std::string, bool> synchronised;  // by name
  bool resolveToCopy = false;
  std::vector<std::string> did;

  // FolderSetSession
  void SwitchFolders(const Variant& target) override { did.push_back("Switch to " + FolderNameOf(target)); }
  Variant QuorvelFolder() override { return root; }
  void SetQuorvelFolder(const Variant& folder) override {
    root = folder;
    did.push_back("Root " + FolderNameOf(folder));
  }
  // The wizard changes the root directly and not through SetQuorvelFolder. An entry "Root ..." in
  // the record therefore comes from the command putting a root back, never from the wizard itself.
  void ShowSetupWizard() override {
    did.push_back("Wizard");
    if (wizardTouches) root = wizardLeaves;
  }
  Variant ActiveExplorer() override { return Variant(ObjectPtr(active)); }
  void DoEvents() override { did.push_back("DoEvents"); }

  // FolderNavigationSession
  Variant RootFolder() override { return root; }
  // The copy is a new object with empty ids, recognisable by the suffix on its name. Nothing is
  // handed back as it is, since there is no folder to copy.
  Variant ResolveFolder(const Variant& folder) override {
    if (!resolveToCopy || !folder.HoldsObject()) return folder;
    return Variant(ObjectPtr(FolderOf(FolderNameOf(folder) + " (cached)", "", "")));
  }
  bool IsFolderSynchronized(const Variant& folder) override { return synchronised[FolderNameOf(folder)]; }
  Variant FirstExplorer() override { return Variant(ObjectPtr(first)); }
  // The attempt is recorded before the search, so failed lookups show up too. A miss raises
  // instead of returning Nothing, and the go-to command has to get over that error to try the next
  // store.
  Variant FolderFromId(const std::string& entryId, const std::string& storeId) override {
    did.push_back("GetFolderFromID " + entryId + " in " + storeId);
    auto hit = folders.find(entryId + "@" + storeId);
    if (hit == folders.end()) Raise(-2147221233, "Outlook", "The folder cannot be found");
    return hit->second;
  }
  Variant DefaultFolder(std::int32_t which) override {
    // The Inbox matters for its StoreID: "MAILBOX" is how the go-to command learns which store is
    // the user's own.
    return which == 6 ? Variant(ObjectPtr(FolderOf("Inbox", "INBOX", "MAILBOX"))) : Variant::Nothing();
  }
};

class FolderCommandsTest : public ::testing::Test {
 protected:
  void Click(ChainCommand& command, const std::string& tag) {
    auto control = FakeObject::Make("CommandBarButton");
    control->With("Tag", Variant(tag)).With("Id", Variant::Long(1)).With("Caption", Variant(tag));
    auto wrapper = std::make_shared<CommandBarButton>(clicks, services, alive);
    bool cancel = false;
    ButtonClick click(*wrapper, Variant(ObjectPtr(control)), cancel);
    // The command is run directly, without the dispatcher's chain. The Tag is therefore passed in
    // here as well as set on the control, and it need not be one that a row would match.
    DispatchClick dispatch{click, tag};
    command.Run(dispatch);
    EXPECT_FALSE(cancel) << "CancelDefault is left as it was";
  }
  std::string Shown(const FakePtr& explorer) const { return FolderNameOf(explorer->Value("CurrentFolder")); }

  test::IgnoredClicks clicks;
  NoWrapperServices services;
  std::shared_ptr<int> alive = std::make_shared<int>(0);
  FolderSetNavigationFake session;
  runtime::test::RecordingBoxes boxes;
  modQVL::ExecutionLog tracer;
  SwitchFoldersCommand switchFolders{session};
  SetupWizardCommand wizard{session};
  ActiveQuorvelFolderCommand activeFolder{session};
  GoToFolderCommand goTo{{tracer, boxes, session}};
};

TEST_F(FolderCommandsTest, SwitchQuorvelFoldersSwitchesToTheShownFoldersSet) {
  // The active window shows no folder, and the command still calls SwitchFolders with Nothing: it
  // passes on what is shown without judging it.
  Click(switchFolders, "Switch Quorvel Folders");
  EXPECT_EQ(session.did, (std::vector<std::string>{"Switch to (none)"}));
}

TEST_F(FolderCommandsTest, TheWizardsCommandSwitchesOnlyToAnotherRoot) {
  struct Row {
    const char* what;
    bool touches;
    Variant leaves;
    std::vector<std::string> did;
    const char* shown;     // the active explorer's folder afterwards
    const char* rootLeft;  // the session's root afterwards
  };
  // In the last row the old root is put back before the switch, so the switch starts from the old
  // set. The final root is still "Quorvel" because this session's SwitchFolders only records. The
  // third row uses a second object with EntryID ROOT1, so comparing objects instead of ids would
  // wrongly switch.
  const Row rows[] = {
      {"cancelled: the root is unchanged, no switch", false, Variant::Nothing(), {"Wizard"}, "(none)", "Quorvel"},
      {"a root lost on the way is put back", true, Variant::Nothing(), {"Wizard", "Root Quorvel"}, "(none)",
       "Quorvel"},
      {"the same root (by EntryID): no switch", true, Variant(ObjectPtr(FolderOf("Quorvel", "ROOT1", "PUBLIC"))),
       {"Wizard"}, "(none)", "Quorvel"},
      {"another root: shown first, then switched to from the old root", true,
       Variant(ObjectPtr(FolderOf("Second Set", "ROOT2", "PUBLIC"))),
       {"Wizard", "Root Quorvel", "DoEvents", "Switch to Second Set"}, "Second Set", "Quorvel"},
  };
  for (const Row& row : rows) {
    // Every row starts from a fresh root and window, since the wizard of the row before may have
    // replaced the root or emptied it.
    session.root = Variant(ObjectPtr(FolderOf("Quorvel", "ROOT1", "PUBLIC")));
    session.did.clear();
    session.active = FolderExplorer();
    session.wizardTouches = row.touches;
    session.wizardLeaves = row.leaves;
    Click(wizard, "Folder Setup Wizard");
    EXPECT_EQ(session.did, row.did) << row.what;
    EXPECT_EQ(Shown(session.active), row.shown) << row.what;
    EXPECT_EQ(FolderNameOf(session.root), row.rootLeft) << row.what;
  }
}

TEST_F(FolderCommandsTest, ActiveQuorvelFolderMovesTheFirstExplorerWindow) {
  Click(activeFolder, "Goto Active Quorvel Folder now");
  EXPECT_EQ(Shown(session.first), "Quorvel");
  EXPECT_EQ(Shown(session.active), "(none)") << "the window clicked in stays where it is";
}

TEST_F(FolderCommandsTest, AGoToEntryShowsItsFolderFromTheRootsOrTheUsersStore) {
  session.folders["PL@PUBLIC"] = Variant(ObjectPtr(FolderOf("PickLists", "PL", "PUBLIC")));
  session.folders["CAL@MAILBOX"] = Variant(ObjectPtr(FolderOf("Calendar", "CAL", "MAILBOX")));
  session.folders["PUB@PUBLIC"] = Variant(ObjectPtr(FolderOf("Offline Folder", "PUB", "PUBLIC")));
  struct Row {
    const char* what;
    const char* tag;
    bool copy;
    bool copySynchronised;
    const char* shown;
  };
  // For "QV GOTO=PUB" with a copy, the folder found resolves to "Offline Folder (cached)". If that
  // name is not marked synchronised, the command must fall back to the folder it found first; if
  // it is, the copy is shown.
  const Row rows[] = {
      {"a folder of the root's store", "QV GOTO=PL", false, false, "PickLists"},
      {"the key in any case", "qv goto=PL", false, false, "PickLists"},
      {"a folder of the user's mailbox", "QV GOTO=CAL", false, false, "Calendar"},
      {"no such folder: the explorer stays", "QV GOTO=NONE", false, false, "(none)"},
      {"an empty value does nothing", "QV GOTO=", false, false, "(none)"},
      {"no QV GOTO item does nothing", "QV GOTOX=PL", false, false, "(none)"},
      {"a cached copy never synchronised: the online folder", "QV GOTO=PUB", true, false, "Offline Folder"},
      {"a synchronised copy is shown", "QV GOTO=PUB", true, true, "Offline Folder (cached)"},
  };
  for (const Row& row : rows) {
    session.active = FolderExplorer();
    session.resolveToCopy = row.copy;
    session.synchronised["Offline Folder (cached)"] = row.copySynchronised;
    Click(goTo, row.tag);
    EXPECT_EQ(Shown(session.active), row.shown) << row.what;
  }
  // Only the lookups are checked from here on. The last row leaves resolveToCopy true, which does
  // not matter because ResolveFolder records nothing. CAL is missing from PUBLIC, so that lookup
  // raises and the one in MAILBOX follows.
  session.did.clear();
  session.active = FolderExplorer();
  Click(goTo, "QV GOTO=CAL");
  EXPECT_EQ(session.did, (std::vector<std::string>{"GetFolderFromID CAL in PUBLIC", "GetFolderFromID CAL in MAILBOX"}))
      << "the root's store first, then the Inbox's";
}

}  // namespace
}  // namespace qv::commands
