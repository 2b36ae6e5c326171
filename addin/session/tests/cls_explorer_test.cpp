/*
 * Drives a client with folder windows and checks what clsExplorer, the wrapper around one window,
 * does to toolbars, session state and shutdown. A test opens a window through StartupWindow or
 * adds it to the client's own list, then switches its folder, selects, activates or closes it; the
 * client's event reaches the wrapper, which works through the fakes gathered in neighbours. The
 * outcome is read from the toolbar controls, from the members of general and from the records the
 * fakes keep. The wrappers sit in shell.ExplorerList, which must exist before a window is opened.
 * Table tests call Restart before a case, so fakes are filled after it.
 */
#include "addin/session/cls_explorer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/runtime/entry_ids.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/session/cls_explorers.h"
#include "addin/session/tests/explorer_window_fakes.h"
#include "addin/shell/shell_session.h"
#include "platform/automation/collection.h"
#include "platform/outlook/application.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/explorer.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"
#include "platform/windows/message_box.h"

namespace qv::session {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakePtr;
using testing::DefaultCloseLog;
using testing::ExplorerFoldersFake;
using testing::ExplorerParametersFake;
using testing::WindowBarsFake;

// ----- the wrapper over the client's explorers ---------------------------------

class ExplorerWrapperTest : public outlook::testing::ClientTest {
 protected:
  // The translator wraps its text in T(...), so a test can tell a translated caption from a raw
  // one: "New Task" comes out as "T(New Task)", while the sync captions set at a folder switch
  // must come out without the mark.
  void SetUp() override {
    ClientTest::SetUp();
    translator.translate = [](const std::string& text) { return "T(" + text + ")"; };
    Prepare();
  }
  // Wrappers are let go while the fakes they work with still exist. SearchWindow is emptied
  // separately because it can hold a wrapper of its own, apart from the list.
  void TearDown() override {
    list.ReleaseExplorers();
    shell.ReleaseExplorerList();
    shell.SearchWindow = Variant::Nothing();
  }
  // Ties the session objects to the current client, so the client must be running already: SetUp
  // calls this after the base SetUp, Restart after Start. A fresh general keeps values written in
  // one case out of the next, and its three members start as false or Nothing so that a change
  // shows.
  void Prepare() {
    objects.Application = Variant(ObjectPtr(session->App()));
    general = runtime::test::FakeGeneral::Make();
    general->With("ActivateFromFolder", Variant(false))
        .With("CommandBarCtrl", Variant::Nothing())
        .With("ActiveFormControl", Variant::Nothing());
    objects.General = general;
    shell.CreateExplorerList();
  }
  // A new client for the next case of a table.
  void Restart(const std::string& version = "11.0") {
    // The old client's wrappers go first, before Start replaces that client. The fakes are then
    // assigned in place rather than replaced, because neighbours was built once over these same
    // fields. Anything a case put into folders, parameters or close before this call is lost.
    list.ReleaseExplorers();
    shell.ReleaseExplorerList();
    folders = ExplorerFoldersFake{};
    parameters = ExplorerParametersFake{};
    close = DefaultCloseLog{};
    bars.builds = 0;
    bars.faces.clear();
    Start(version);
    Prepare();
  }

  // Asks the client held in objects.Application, so after a Restart the folder must be fetched
  // again from the new client.
  Variant FolderVariant(std::int32_t which) {
    Variant ns = CallMember(objects.Application, "GetNamespace", {Variant("MAPI")});
    return CallMember(ns, "GetDefaultFolder", {Variant::Long(which)});
  }
  // These IDs are the keys under which the folder fake is told what a folder is: mailbox, public,
  // aliased, described and so on.
  std::string IdOf(std::int32_t which) { return runtime::EntryIDOf(FolderVariant(which)); }
  // A window opened as the start-up opens its windows: wrapper and toolbar.
  // The start-up starts the registration of later windows (clsExplorers)
  // once the starting window exists.
  std::shared_ptr<outlook::Explorer> StartupWindow(std::int32_t which, bool isDefault) {
    // The order decides who makes the wrapper. The first default window is added before
    // registration runs, so SetupMainMenuBar makes its wrapper. Once registration runs, Add itself
    // lists a window on a new folder, and SetupMainMenuBar then finds that wrapper by its folder
    // and builds the toolbar on it.
    auto explorer = session->ExplorerList()->Add(Folder(which));
    explorer->Display();
    // A second default window must not start the registration again, hence the test for an
    // existing one.
    if (isDefault && !list.Explorers()) list.CreateExplorers();
    list.SetupMainMenuBar(Variant(ObjectPtr(explorer)), isDefault);
    return explorer;
  }
  // Counts wrappers, not open windows: a closed window keeps its place in the list.
  long ListCount() { return GetMember(shell.ExplorerList, "Count").ToLong(); }
  // Positions start at 1 and follow the order of registration. The result shares ownership, so a
  // test that keeps it also keeps the wrapper alive after the list has let it go.
  std::shared_ptr<clsExplorer> WrapperAt(long i) {
    Variant w = CallMember(shell.ExplorerList, "Item", {Variant::Long(i)});
    return std::dynamic_pointer_cast<clsExplorer>(w.AsObject());
  }
  // The window's toolbar must have been built: by StartupWindow, or for a window that was merely
  // registered, by its first folder switch.
  Variant Bar(const std::shared_ptr<outlook::Explorer>& explorer) {
    return CallMember(GetMember(Variant(ObjectPtr(explorer)), "CommandBars"), "Item", {Variant("Quorvel")});
  }
  // The first two arguments of FindControl, type and ID, stay empty so that the tag alone picks
  // the control.
  Variant Control(const std::shared_ptr<outlook::Explorer>& explorer, const std::string& tag) {
    return CallMember(Bar(explorer), "FindControl", {Variant(), Variant(), Variant(tag)});
  }
  bool Enabled(const Variant& control) { return GetMember(control, "Enabled").ToBool(); }
  std::string Tip(const Variant& control) { return GetMember(control, "TooltipText").ToString(); }
  std::vector<std::string> SyncCaptions(const std::shared_ptr<outlook::Explorer>& explorer) {
    // The popup is found by its translated caption, so this depends on the T(...) translator from
    // SetUp; the entries below it are returned in menu order.
    Variant popup = CallMember(GetMember(Bar(explorer), "Controls"), "Item", {Variant("T(S&ync)")});
    std::vector<std::string> out;
    for (const Variant& entry : Target(GetMember(GetMember(popup, "CommandBar"), "Controls")).Enumerate()) {
      out.push_back(GetMember(entry, "Caption").ToString());
    }
    return out;
  }

  modQVL::ExecutionLog tracer;
  runtime::SessionObjects objects{Variant::Nothing()};
  runtime::test::FakeStatusWindow status;
  shell::ShellSession shell;
  runtime::test::FakeTranslator translator;
  std::shared_ptr<runtime::test::FakeGeneral> general;
  // Declaration order matters from here on: bars is built over translator, neighbours over the
  // fields above it, and list over neighbours. Members are destroyed in the reverse order, so list
  // goes before what it uses.
  WindowBarsFake bars{translator};
  ExplorerFoldersFake folders;
  ExplorerParametersFake parameters;
  DefaultCloseLog close;
  // The folders fake is passed twice and fills two of the neighbours' roles, so one set of folder
  // answers serves both.
  ExplorerNeighbours neighbours{tracer, objects, status, shell, translator, bars, folders, folders, parameters, close};
  ExplorerWindowList list{neighbours};
};

// Reaches the wrapper purely by member name, as late-bound callers do, so a renamed or dropped
// name fails here even where the C++ methods still compile.
TEST_F(ExplorerWrapperTest, MembersByName) {
  auto explorer = StartupWindow(outlook::olFolderInbox, true);
  Variant wrapper = CallMember(shell.ExplorerList, "Item", {Variant::Long(1)});
  EXPECT_EQ(Target(wrapper).TypeName(), "clsExplorer");
  EXPECT_TRUE(GetMember(wrapper, "IsDefault").ToBool());
  EXPECT_EQ(CallMember(wrapper, "GetExplorerObject").AsObject(), ObjectPtr(explorer));
  EXPECT_TRUE(CallMember(wrapper, "ViewsRecordset").IsNothing());
  EXPECT_FALSE(CallMember(wrapper, "FromFolder").ToBool());
  EXPECT_EQ(Target(GetMember(wrapper, "Controls")).TypeName(), "Collection");
  LetMember(wrapper, "IsSearchForm", Variant(true));
  EXPECT_TRUE(GetMember(wrapper, "IsSearchForm").ToBool());
  auto item = SavedContact("Ann Able");
  Args none;
  Target(wrapper).Set("Associated", none, Variant(ObjectPtr(item)));
  EXPECT_EQ(GetMember(wrapper, "Associated").AsObject(), ObjectPtr(item));
  // A search window hands its wrapper the window by name.
  auto other = session->ExplorerList()->Add(Folder(outlook::olFolderTasks));
  Target(wrapper).Set("SetExplorerObject", none, Variant(ObjectPtr(other)));
  EXPECT_EQ(CallMember(wrapper, "GetExplorerObject").AsObject(), ObjectPtr(other));
  // Setting Nothing leaves the wrapper without a window, the same state a closed window's wrapper
  // is in.
  Target(wrapper).Set("SetExplorerObject", none, Variant::Nothing());
  EXPECT_TRUE(CallMember(wrapper, "GetExplorerObject").IsNothing());
}

// The typed face and the by-name members are two ways into one state. Values are written through
// one and read through the other, in both directions, so a second copy of a flag would show.
TEST_F(ExplorerWrapperTest, ItsFaceAnswersTheMembersOfItsTable) {
  using M = runtime::WrapperMember;
  auto explorer = StartupWindow(outlook::olFolderInbox, true);
  Variant wrapper = CallMember(shell.ExplorerList, "Item", {Variant::Long(1)});
  auto* face = runtime::AsAddinObject<runtime::WrapperFace>(wrapper);
  ASSERT_NE(face, nullptr);
  for (M m : {M::ExplorerObject, M::SetExplorerObject, M::Associated, M::IsSearchForm, M::IsDefault,
              M::SetupQuorvelCommandBar, M::ClassItem, M::Alias, M::AutoSave, M::ViewControl}) {
    const std::string name(runtime::WrapperMemberName(m));
    // Compares the two answers with each other, not with a fixed list: a member the wrapper lacks
    // passes as long as both ways deny it.
    EXPECT_EQ(face->Answers(m), HasMember(wrapper, name)) << name;
  }
  EXPECT_EQ(face->GetExplorerObject().AsObject(), ObjectPtr(explorer));
  EXPECT_FALSE(face->IsSearchForm());
  face->SetIsSearchForm(true);
  EXPECT_TRUE(GetMember(wrapper, "IsSearchForm").ToBool());
  EXPECT_TRUE(face->IsSearchForm());
  EXPECT_EQ(face->IsDefault(), GetMember(wrapper, "IsDefault").ToBool());
  LetMember(wrapper, "IsDefault", Variant(!face->IsDefault()));
  EXPECT_EQ(face->IsDefault(), GetMember(wrapper, "IsDefault").ToBool());
  auto item = SavedContact("Ann Able");
  face->SetAssociated(Variant(ObjectPtr(item)));
  EXPECT_EQ(GetMember(wrapper, "Associated").AsObject(), ObjectPtr(item));
}

// The wrapper remembers its last folder and skips a switch to the same one. Traced by bars.faces:
// Inbox gives 1, Inbox again stays at 1, Calendar gives 2 and Inbox once more gives 3.
TEST_F(ExplorerWrapperTest, SwitchingTwiceToOneFolderDoesTheToolbarWorkOnce) {
  folders.mailboxIds = {IdOf(outlook::olFolderInbox), IdOf(outlook::olFolderCalendar)};
  auto explorer = StartupWindow(outlook::olFolderDrafts, true);
  ASSERT_EQ(bars.builds, 1);
  explorer->SetCurrentFolder(Folder(outlook::olFolderInbox));
  explorer->SetCurrentFolder(Folder(outlook::olFolderInbox));
  EXPECT_EQ(bars.faces.size(), 1u);
  explorer->SetCurrentFolder(Folder(outlook::olFolderCalendar));
  explorer->SetCurrentFolder(Folder(outlook::olFolderInbox));
  EXPECT_EQ(bars.faces.size(), 3u) << "back and forth does the work each time";
  EXPECT_EQ(bars.builds, 1) << "the start-up built the toolbar already";
  EXPECT_EQ(runtime::EntryIDOf(WrapperAt(1)->LastFolder()), IdOf(outlook::olFolderInbox));
}

// How the folder-set switch button and the New button end after a switch.
struct FolderSwitchCase {
  const char* name;
  std::int32_t folder;
  // Receives the entry ID of the folder to be switched to and a root folder to use for its folder
  // set. The root is the Sent Mail folder, which merely has to differ from the folder under test.
  std::function<void(ExplorerFoldersFake&, ExplorerParametersFake&, const std::string& id, const Variant& root)> setup;
  bool switchEnabled;
  bool newEnabled;
  bool rooted;      // RootQuorvelFolder is set
  const char* tip;  // nullptr: the tool tip stays as it was
  const char* face;
};

TEST_F(ExplorerWrapperTest, SwitchAndNewButtonsFollowTheFolder) {
  using F = ExplorerFoldersFake;
  using P = ExplorerParametersFake;
  const std::vector<FolderSwitchCase> cases = {
      {"the mailbox's Inbox", outlook::olFolderInbox,
       [](F& f, P&, const std::string& id, const Variant&) { f.mailboxIds = {id}; }, false, true, false,
       "T(New Mail Message)", "IPM.Note"},
      {"a mailbox calendar", outlook::olFolderCalendar,
       [](F& f, P&, const std::string& id, const Variant&) { f.mailboxIds = {id}; }, false, true, false,
       "T(New one Calendar)", "IPM.Appointment"},
      {"a folder of another folder set", outlook::olFolderTasks,
       [](F& f, P&, const std::string& id, const Variant& root) {
         // The folder has a root but the session has none equal to it, so it belongs to another
         // set: switching is offered and New is disabled, even though creatable lists the folder.
         f.pstIds = {id};
         f.roots[id] = root;
         f.descriptions[id] = {"Tasks", "Task"};
         f.creatable = {id};
       },
       true, false, true, "T(New Task)", "IPM.Task"},
      {"the session's own folder set", outlook::olFolderTasks,
       [](F& f, P&, const std::string& id, const Variant& root) {
         f.pstIds = {id};
         f.roots[id] = root;
         // The same root for folder and session makes this the session's own set: there is nothing
         // to switch to, and creatable now decides whether New is enabled, as the next case shows
         // by leaving it out.
         f.sessionRoot = root;
         f.descriptions[id] = {"Tasks", "Task"};
         f.creatable = {id};
       },
       false, true, true, "T(New Task)", "IPM.Task"},
      {"the own folder set where items may not be made", outlook::olFolderTasks,
       [](F& f, P&, const std::string& id, const Variant& root) {
         f.pstIds = {id};
         f.roots[id] = root;
         f.sessionRoot = root;
         f.descriptions[id] = {"Tasks", "Task"};
       },
       false, false, true, "T(New Task)", "IPM.Task"},
      {"an alias outside the system's folders", outlook::olFolderNotes,
       [](F& f, P&, const std::string& id, const Variant& root) {
         f.pstIds = {id};
         f.roots[id] = root;
         f.sessionRoot = root;
         // An alias in brackets lies outside the system's folders: New is enabled without a
         // creatable entry, and the tool tip carries no item name, giving "T(New )".
         f.descriptions[id] = {"[Notes]", "Note"};
       },
       false, true, true, "T(New )", "IPM.StickyNote"},
      {"the public store's top folder", outlook::olFolderNotes,
       [](F& f, P&, const std::string& id, const Variant& root) {
         f.publicIds = {id};
         // The name equals the folder's own, which marks it as the top folder. It is then treated
         // as unrooted although roots has an entry for it, and the tip uses the folder name:
         // "T(New one Notes)".
         f.publicTop = "Notes";
         f.roots[id] = root;
       },
       false, true, false, "T(New one Notes)", "IPM.StickyNote"},
      {"a public folder whose store test fails counts as public", outlook::olFolderTasks,
       [](F& f, P&, const std::string& id, const Variant& root) {
         // The error from the store test must not end the switch: the folder gets the same result
         // as one of another folder set.
         f.failingPublicTests = {id};
         f.roots[id] = root;
         f.descriptions[id] = {"Tasks", "Task"};
       },
       true, false, true, "T(New Task)", "IPM.Task"},
      {"a public folder without alias while verification is off", outlook::olFolderTasks,
       [](F& f, P& p, const std::string& id, const Variant& root) {
         p.verify = false;
         f.publicIds = {id};
         f.roots[id] = root;
         f.descriptions[id] = {"Tasks", "Task"};
       },
       false, true, false, "T(New one Tasks)", "IPM.Task"},
      {"the default Contacts outside a mailbox, undescribed", outlook::olFolderContacts,
       [](F& f, P&, const std::string& id, const Variant&) { f.pstIds = {id}; }, false, false, false, nullptr, nullptr},
      {"the default Journal outside a mailbox, undescribed", outlook::olFolderJournal,
       [](F& f, P&, const std::string& id, const Variant&) { f.pstIds = {id}; }, false, false, false, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    Restart();
    const Variant otherRoot = FolderVariant(outlook::olFolderSentMail);
    // Runs after Restart, which would wipe the settings, and before the window opens.
    c.setup(folders, parameters, IdOf(c.folder), otherRoot);
    auto explorer = StartupWindow(outlook::olFolderDrafts, true);
    Variant switchButton = Control(explorer, "Switch Quorvel Folders");
    Variant newButton = Control(explorer, "QVL New");
    // Both buttons are first put in the opposite of the expected state, so the check passes only
    // if the folder switch really wrote them.
    LetMember(switchButton, "Enabled", Variant(!c.switchEnabled));
    LetMember(newButton, "Enabled", Variant(!c.newEnabled));
    // A marker text: the undescribed folders, whose tip is nullptr in the table, must leave it
    // standing.
    LetMember(newButton, "TooltipText", Variant("as built"));
    explorer->SetCurrentFolder(Folder(c.folder));
    EXPECT_EQ(Enabled(switchButton), c.switchEnabled) << c.name;
    EXPECT_EQ(Enabled(newButton), c.newEnabled) << c.name;
    EXPECT_EQ(Tip(newButton), c.tip ? c.tip : "as built") << c.name;
    if (c.face) {
      ASSERT_EQ(bars.faces.size(), 1u) << c.name;
      EXPECT_EQ(bars.faces[0].messageClass, c.face) << c.name;
      EXPECT_EQ(bars.faces[0].folderId, IdOf(c.folder)) << c.name;
    } else {
      EXPECT_TRUE(bars.faces.empty()) << c.name;
    }
    EXPECT_EQ(!WrapperAt(1)->RootQuorvelFolder().IsNothing(), c.rooted) << c.name;
  }
}

// With verification off, a public folder is looked up only if it has an alias. Tasks has none, so
// the count stays 0; Notes gets alias and public mark, and the count becomes 1.
TEST_F(ExplorerWrapperTest, PublicFoldersWithoutAliasAreNotLookedUpWhileVerificationIsOff) {
  parameters.verify = false;
  folders.publicIds = {IdOf(outlook::olFolderTasks)};
  auto explorer = StartupWindow(outlook::olFolderDrafts, true);
  explorer->SetCurrentFolder(Folder(outlook::olFolderTasks));
  EXPECT_EQ(folders.rootLookups, 0);
  folders.aliases[IdOf(outlook::olFolderNotes)] = "Notes";
  folders.publicIds.insert(IdOf(outlook::olFolderNotes));
  explorer->SetCurrentFolder(Folder(outlook::olFolderNotes));
  EXPECT_EQ(folders.rootLookups, 1);
}

// The folder-set switch button belongs to the first window, whichever window changes folder, while
// the New button is that of the window itself. The second window moves to a folder of another set,
// so the first window's switch button becomes enabled and its New tip stays "first".
TEST_F(ExplorerWrapperTest, ASecondWindowChangesTheFirstWindowsSwitchButtonAndItsOwnNewButton) {
  const Variant root = FolderVariant(outlook::olFolderSentMail);
  const std::string tasks = IdOf(outlook::olFolderTasks);
  folders.pstIds = {tasks};
  folders.roots[tasks] = root;  // another folder set
  folders.descriptions[tasks] = {"Tasks", "Task"};
  auto first = StartupWindow(outlook::olFolderDrafts, true);
  auto second = session->ExplorerList()->Add(Folder(outlook::olFolderInbox));  // registered by clsExplorers
  second->Display();
  ASSERT_EQ(ListCount(), 2);
  EXPECT_FALSE(WrapperAt(2)->IsDefault());
  EXPECT_FALSE(WrapperAt(2)->ToolbarBuilt()) << "built at the first folder switch";
  EXPECT_EQ(bars.builds, 1);
  Variant firstNew = Control(first, "QVL New");
  LetMember(firstNew, "TooltipText", Variant("first"));
  second->SetCurrentFolder(Folder(outlook::olFolderTasks));
  EXPECT_EQ(bars.builds, 2);
  EXPECT_TRUE(WrapperAt(2)->ToolbarBuilt());
  EXPECT_TRUE(Enabled(Control(first, "Switch Quorvel Folders")));
  EXPECT_EQ(Tip(firstNew), "first");
  EXPECT_EQ(Tip(Control(second, "QVL New")), "T(New Task)");
}

TEST_F(ExplorerWrapperTest, ASearchWindowsFolderSwitchChangesNoButton) {
  folders.mailboxIds = {IdOf(outlook::olFolderInbox)};
  auto first = StartupWindow(outlook::olFolderDrafts, true);
  auto search = session->ExplorerList()->Add(Folder(outlook::olFolderContacts));
  search->Display();
  WrapperAt(2)->SetIsSearchForm(true);
  Variant switchButton = Control(first, "Switch Quorvel Folders");
  // Inbox is a mailbox folder here, and a switch to it would normally disable this button. It
  // staying enabled shows that the search window's switch was ignored; the flag therefore has to
  // be set before the switch.
  LetMember(switchButton, "Enabled", Variant(true));
  search->SetCurrentFolder(Folder(outlook::olFolderInbox));
  EXPECT_TRUE(Enabled(switchButton));
  EXPECT_EQ(bars.builds, 1);
  EXPECT_TRUE(bars.faces.empty());
  EXPECT_TRUE(WrapperAt(2)->LastFolder().IsNothing());
}

// The default Contacts folder without an alias gets the personal captions; a folder whose alias is
// "Contacts", here Tasks, gets the system ones. Comparing with the raw table entries proves that
// neither set goes through the translator.
TEST_F(ExplorerWrapperTest, SyncCaptionsFollowTheContactsFolderUntranslated) {
  const std::string tasks = IdOf(outlook::olFolderTasks);
  folders.aliases[tasks] = "Contacts";  // the folder set's "Contacts"
  auto explorer = StartupWindow(outlook::olFolderDrafts, true);
  const std::vector<std::string> built(5, "T(built)");
  ASSERT_EQ(SyncCaptions(explorer), built);
  explorer->SetCurrentFolder(Folder(outlook::olFolderInbox));
  EXPECT_EQ(SyncCaptions(explorer), built) << "another folder leaves them";
  explorer->SetCurrentFolder(Folder(outlook::olFolderContacts));
  std::vector<std::string> personal, system;
  for (const auto& entry : kSyncMenuCaptions) {
    personal.push_back(entry.personal);
    system.push_back(entry.system);
  }
  EXPECT_EQ(SyncCaptions(explorer), personal);
  explorer->SetCurrentFolder(Folder(outlook::olFolderTasks));
  EXPECT_EQ(SyncCaptions(explorer), system);
}

TEST_F(ExplorerWrapperTest, ActivateAndFolderSwitchTellTheSessionTheUserWorksInAFolderView) {
  auto first = StartupWindow(outlook::olFolderDrafts, true);
  auto second = StartupWindow(outlook::olFolderTasks, false);
  // Both members are seeded so that the two effects can be told apart: a folder switch in another
  // window clears CommandBarCtrl but leaves ActivateFromFolder false.
  general->With("ActivateFromFolder", Variant(false)).With("CommandBarCtrl", Variant(ObjectPtr(FakeObject::Make("CommandBarButton"))));
  second->SetCurrentFolder(Folder(outlook::olFolderInbox));
  EXPECT_FALSE(general->Value("ActivateFromFolder").ToBool()) << "only the default window's folder switch";
  EXPECT_TRUE(general->Value("CommandBarCtrl").IsNothing());
  first->SetCurrentFolder(Folder(outlook::olFolderInbox));
  EXPECT_TRUE(general->Value("ActivateFromFolder").ToBool());
  first->ActivateWindow();
  // Reset after the first window's activation, so that a true value below can come only from the
  // second window. The count of letterAsks is likewise taken just before and compared by its
  // difference.
  general->With("ActivateFromFolder", Variant(false));
  const int asked = bars.letterAsks;
  second->ActivateWindow();
  EXPECT_TRUE(general->Value("ActivateFromFolder").ToBool()) << "Activate in every window";
  EXPECT_EQ(bars.letterAsks, asked + 1);
}

// The export button is disabled by the switch only while contacts are imported; with import off it
// keeps the state it was given. The publish menu is disabled in both cases.
TEST_F(ExplorerWrapperTest, FolderSwitchDisablesTheExportButtonAndThePublishMenu) {
  for (bool import : {true, false}) {
    Restart();
    parameters.importContacts = import;
    auto explorer = StartupWindow(outlook::olFolderDrafts, true);
    LetMember(WrapperAt(1)->ExportButton(), "Enabled", Variant(true));
    LetMember(WrapperAt(1)->PublishMenu(), "Enabled", Variant(true));
    explorer->SetCurrentFolder(Folder(outlook::olFolderInbox));
    EXPECT_EQ(Enabled(WrapperAt(1)->ExportButton()), !import);
    EXPECT_FALSE(Enabled(WrapperAt(1)->PublishMenu()));
  }
}

TEST_F(ExplorerWrapperTest, SelectionChangeEnablesPublishInFormsAndExportInContactFolders) {
  const std::string contacts = IdOf(outlook::olFolderContacts);
  auto explorer = StartupWindow(outlook::olFolderContacts, true);
  auto ann = SavedContact("Ann Able");
  auto bob = SavedContact("Bob Baker");
  bars.contextMenuReady = true;
  // The system's Contacts folder is at first a different folder from the one shown, which makes
  // the shown one personal and enables export. Further down the same alias is pointed at the shown
  // folder, and export is disabled.
  folders.byAlias["Contacts"] = FolderVariant(outlook::olFolderTasks);
  general->With("CommandBarCtrl", Variant(ObjectPtr(FakeObject::Make("CommandBarButton"))));
  explorer->Select({ann});
  EXPECT_EQ(bars.contextSetups, 1);
  EXPECT_TRUE(general->Value("CommandBarCtrl").IsNothing());
  EXPECT_TRUE(general->Value("ActivateFromFolder").ToBool());
  EXPECT_TRUE(Enabled(WrapperAt(1)->ExportButton())) << "a personal contact folder";
  EXPECT_FALSE(Enabled(WrapperAt(1)->PublishMenu()));
  folders.aliases[contacts] = "Forms";
  folders.byAlias["Contacts"] = FolderVariant(outlook::olFolderContacts);
  explorer->Select({bob});
  EXPECT_EQ(bars.contextSetups, 1) << "the take-over runs once";
  EXPECT_TRUE(Enabled(WrapperAt(1)->PublishMenu()));
  EXPECT_FALSE(Enabled(WrapperAt(1)->ExportButton())) << "the system's own Contacts folder";
  parameters.importContacts = false;
  // Enabled by hand first: the folder is still the system's own Contacts, so with import on this
  // selection would have disabled it.
  LetMember(WrapperAt(1)->ExportButton(), "Enabled", Variant(true));
  explorer->Select({ann});
  EXPECT_TRUE(Enabled(WrapperAt(1)->ExportButton())) << "left alone while contacts are not imported";
}

// readyAsks staying 0 shows that the handler stops before it even asks about the context menu, and
// the seeded CommandBarCtrl survives.
TEST_F(ExplorerWrapperTest, SelectionChangeInAnotherWindowDoesNothing) {
  StartupWindow(outlook::olFolderDrafts, true);
  auto second = StartupWindow(outlook::olFolderContacts, false);
  bars.contextMenuReady = true;
  general->With("CommandBarCtrl", Variant(ObjectPtr(FakeObject::Make("CommandBarButton"))));
  second->Select({SavedContact("Ann Able")});
  EXPECT_EQ(bars.readyAsks, 0);
  EXPECT_FALSE(general->Value("CommandBarCtrl").IsNothing());
}

// ----- Close ------------------------------------------------------------------

TEST_F(ExplorerWrapperTest, ClosingAnotherWindowEmptiesItsWrapperAndLetsAGoneSearchWindowGo) {
  StartupWindow(outlook::olFolderDrafts, true);
  auto second = StartupWindow(outlook::olFolderTasks, false);
  auto search = StartupWindow(outlook::olFolderContacts, false);
  auto fourth = StartupWindow(outlook::olFolderNotes, false);
  // The third wrapper is kept by the test so that its Associated item can still be checked after
  // its window has closed.
  auto searchWrapper = WrapperAt(3);
  searchWrapper->SetIsSearchForm(true);
  searchWrapper->SetAssociated(Variant(ObjectPtr(SavedContact("Ann Able"))));
  shell.SearchWindow = Variant(ObjectPtr(searchWrapper));
  general->With("ActiveFormControl", Variant(ObjectPtr(FakeObject::Make("CommandBarButton"))));
  second->Close();
  EXPECT_TRUE(general->Value("ActiveFormControl").IsNothing());
  EXPECT_FALSE(shell.SearchWindow.IsNothing()) << "its window is still open";
  EXPECT_EQ(ListCount(), 4) << "a closed window keeps its place";
  EXPECT_TRUE(WrapperAt(2)->GetExplorerObject().IsNothing());
  EXPECT_TRUE(WrapperAt(2)->Controls().IsNothing());
  search->Close();
  fourth->Close();
  // Checked after both closes, so the test does not settle which of the two lets the search window
  // go.
  EXPECT_TRUE(shell.SearchWindow.IsNothing());
  EXPECT_TRUE(searchWrapper->Associated().IsNothing());
  EXPECT_TRUE(close.ran.empty()) << "only the default window ends the session's work";
}

TEST_F(ExplorerWrapperTest, ClosingTheDefaultWindowAfterTheSessionClosedOnlyUnhooksIt) {
  auto explorer = StartupWindow(outlook::olFolderDrafts, true);
  // Held here because the list is released next; otherwise the wrapper could not be examined after
  // the close.
  auto wrapper = WrapperAt(1);
  shell.ReleaseExplorerList();
  explorer->Close();
  EXPECT_EQ(close.ran, std::vector<std::string>{"ReleaseExplorers"});
  EXPECT_TRUE(wrapper->GetExplorerObject().IsNothing());
}

// The exact order expected when the default window closes. SynchronizeContacts, where due, comes
// before these steps, and EndClientProcess, for version 9.0, comes last.
const std::vector<std::string> kDefaultCloseSteps = {
    "ShowExitWindow",  "SaveRecentFiles",   "SaveCacheFiles",        "StopLogging", "ReleaseRipple",
    "RestoreNameParser", "DropOpenWrappers", "LogOffCdo",            "SaveTranslations",
    "ReleaseSessionObjects", "ItemWindows",  "ReleaseRedemption"};

struct SyncOnCloseCase {
  bool menuBuilt;
  const char* setting;
  bool synchronises;
};

TEST_F(ExplorerWrapperTest, ClosingTheDefaultWindowEndsTheSessionsWorkInOrder) {
  // The setting is compared entry by entry and without regard to case: "on startup; ON CLOSE"
  // matches, but "On Closing" does not, so a plain prefix search would be wrong. Without a built
  // sync menu nothing is synchronised, even for "On Close".
  const std::vector<SyncOnCloseCase> cases = {
      {true, "On Close", true},   {true, "on startup; ON CLOSE", true}, {true, "Manual", false},
      {false, "On Close", false}, {true, "On Closing", false},
  };
  for (const auto& c : cases) {
    Restart();
    shell.SyncMenuBuilt = c.menuBuilt;
    parameters.synchronize = c.setting;
    auto explorer = StartupWindow(outlook::olFolderDrafts, true);
    // A weak pointer, so the test itself does not keep the wrapper alive and can see that it is
    // gone after the close.
    std::weak_ptr<clsExplorer> wrapper = WrapperAt(1);
    // The session's objects go in the middle of the close, the wrapper's
    // list among them: the wrapper ends its work all the same.
    close.during["ReleaseSessionObjects"] = [this] { list.ReleaseExplorers(); };
    explorer->Close();
    std::vector<std::string> expected = kDefaultCloseSteps;
    if (c.synchronises) expected.insert(expected.begin(), "SynchronizeContacts");
    EXPECT_EQ(close.ran, expected) << c.setting;
    EXPECT_TRUE(wrapper.expired()) << "released with the explorer list";
  }
}

// Failing steps are still recorded, so an unchanged list means that the steps after each failure
// ran too, at the start, in the middle and near the end.
TEST_F(ExplorerWrapperTest, AFailingCloseStepIsSteppedOver) {
  auto explorer = StartupWindow(outlook::olFolderDrafts, true);
  close.failing = {"ShowExitWindow", "LogOffCdo", "ReleaseSessionObjects"};
  explorer->Close();
  EXPECT_EQ(close.ran, kDefaultCloseSteps);
}

TEST_F(ExplorerWrapperTest, OnlyOutlook2000EndsTheClientsProcess) {
  for (const char* version : {"9.0", "10.0", "11.0"}) {
    Restart(version);
    auto explorer = StartupWindow(outlook::olFolderDrafts, true);
    explorer->Close();
    ASSERT_FALSE(close.ran.empty());
    // Compares two truth values, so it fails both when 9.0 does not end the process last and when
    // a later version does.
    EXPECT_EQ(close.ran.back() == "EndClientProcess", std::string(version) == "9.0") << version;
  }
}

struct UnsavedOnCloseCase {
  win::BoxResult answer;
  std::size_t stillOpen;
  std::string storedTitle;
};

// Three item windows, one with unsaved changes: the user is asked about
// that one, as when the client closes it, and nothing typed is lost unasked.
TEST_F(ExplorerWrapperTest, ClosingTheDefaultWindowAsksAboutUnsavedItemWindows) {
  // Yes stores the edit, No drops it and leaves the title empty, and Cancel keeps just the edited
  // window open. The count of 1 also shows that a cancelled window does not stop the unchanged
  // ones from closing.
  const std::vector<UnsavedOnCloseCase> cases = {
      {win::BoxResult::Yes, 0, "Edited"},
      {win::BoxResult::No, 0, ""},
      {win::BoxResult::Cancel, 1, ""},
  };
  for (const auto& c : cases) {
    Restart();
    auto explorer = StartupWindow(outlook::olFolderDrafts, true);
    // Set anew for each case because Restart replaces close. The client's session owns the list;
    // the fake merely points to it.
    close.windows = session->InspectorList().get();
    SavedContact("Before")->Display();
    auto edited = SavedContact("Edited one");
    edited->Display();
    SavedContact("After")->Display();
    // Changed after the item was saved and displayed, and not saved again, so this is the one
    // window for which a box is expected.
    edited->SetField("JobTitle", "Edited");
    env.User().ExpectBox("Do you want to save changes?").Answer(c.answer);
    explorer->Close();
    EXPECT_EQ(static_cast<std::size_t>(session->InspectorList()->Count()), c.stillOpen);
    if (c.stillOpen == 0) {
      EXPECT_EQ(edited->GetField("JobTitle").ToString(), c.storedTitle);
    }
  }
}

// ----- the explorer list ----------------------------------------------------------

TEST_F(ExplorerWrapperTest, NewWindowsAreRegisteredUnlessAListedWindowShowsTheirFolder) {
  StartupWindow(outlook::olFolderDrafts, true);
  auto tasks = session->ExplorerList()->Add(Folder(outlook::olFolderTasks));
  EXPECT_EQ(ListCount(), 2);
  EXPECT_EQ(WrapperAt(2)->GetExplorerObject().AsObject(), ObjectPtr(tasks));
  session->ExplorerList()->Add(Folder(outlook::olFolderDrafts));
  session->ExplorerList()->Add(Folder(outlook::olFolderTasks));
  EXPECT_EQ(ListCount(), 2) << "both folders are shown by listed windows";
  // The Tasks window added just before stays open but was never listed. Only listed windows count,
  // so the next one on Tasks is registered and the list grows from 2 to 3.
  tasks->Close();
  session->ExplorerList()->Add(Folder(outlook::olFolderTasks));
  EXPECT_EQ(ListCount(), 3) << "a closed window's emptied wrapper shows nothing";
  EXPECT_EQ(bars.builds, 1) << "new windows get their toolbar at their first folder switch";
  list.ReleaseExplorers();
  EXPECT_FALSE(shell.ExplorerListExists()) << "releasing the registration drops the list";
}

// SetupMainMenuBar looks for a listed window on the same folder unless the window is the default
// one. The count goes 1, still 1 for a second Drafts window, 2 for Tasks, then 3 for a default
// window although Drafts is already listed.
TEST_F(ExplorerWrapperTest, SetupMainMenuBarTakesTheWrapperOfAWindowOnTheSameFolder) {
  auto first = StartupWindow(outlook::olFolderDrafts, true);
  StartupWindow(outlook::olFolderDrafts, false);
  EXPECT_EQ(ListCount(), 1) << "the second window uses the first one's wrapper";
  EXPECT_EQ(bars.builds, 2) << "and its toolbar is built again";
  StartupWindow(outlook::olFolderTasks, false);
  EXPECT_EQ(ListCount(), 2);
  EXPECT_FALSE(WrapperAt(2)->IsDefault());
  EXPECT_TRUE(WrapperAt(2)->ToolbarBuilt());
  StartupWindow(outlook::olFolderDrafts, true);
  EXPECT_EQ(ListCount(), 3) << "a default window always gets a wrapper of its own";
  EXPECT_TRUE(WrapperAt(3)->IsDefault());
  // Several windows carry this tag by now; the control returned is the one on the first window's
  // toolbar, and an unknown tag gives Nothing.
  const Variant found = list.ToolbarControl("Switch Quorvel Folders");
  ASSERT_FALSE(found.IsNothing());
  EXPECT_EQ(found.AsObject(), Control(first, "Switch Quorvel Folders").AsObject());
  EXPECT_TRUE(list.ToolbarControl("No Such Tag").IsNothing());
}

}  // namespace
}  // namespace qv::session
