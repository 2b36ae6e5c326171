/*
 * Drives SearchWindow::LoadVBForm against a faked Outlook client and checks what is left behind:
 * the new explorer, the folder it shows, the link bar, and the state on the shell, the session and
 * clsGeneral. The fakes stand for the folder set, the explorer list and the command-bar builders,
 * and they log calls so that tests can check order as well as outcome. A NewExplorer handler plays
 * the part of the windows' registration: it snapshots the session while the window is still being
 * made and then adds a wrapper to the shared explorer list, from which LastExplorerWrapper reads
 * it back. The plain tests outside the fixture cover the default-folder choice and the real
 * explorer-list and bar adapters.
 */
#include "addin/session/search_window.h"
#include "addin/session/search_window_services.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "addin/runtime/test_support/fake_folder_class.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/shell/general_item_folders.h"
#include "addin/shell/cls_general.h"
#include "addin/shell/general_stores.h"
#include "addin/stores/store_folders.h"
#include "addin/stores/test_support/store_session_fixture.h"
#include "platform/automation/collection.h"
#include "platform/automation/error.h"
#include "platform/automation/try.h"
#include "platform/outlook/explorer.h"
#include "platform/outlook/session.h"

namespace qv::session {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakeWrapper;
using runtime::test::FakePtr;

// The folder set's answers: folders by alias, the resolution of a folder
// (which the test can tell by the marker it returns) and the parameter.
class SearchFoldersFake : public SearchWindowFolders, public inspectors::FolderClassesByAlias {
 public:
  std::map<std::string, Variant> byAlias;
  std::map<std::string, Variant> classFolders;
  std::map<std::string, Variant> resolved;  // by the folder's Name
  // Left empty, the answer is whatever fallback the caller passes in, so a test can see the
  // caller's own default at work.
  std::optional<bool> searchPersonal;       // nullopt: the parameter is missing
  std::vector<std::string> classQueries;

  // An unknown alias gives Nothing, not an error; the test of an alias outside the set depends on
  // this to reach the message box. ClassFolder below raises instead.
  Variant GetFolderByAlias(const std::string& alias) override {
    auto it = byAlias.find(alias);
    return it == byAlias.end() ? Variant::Nothing() : it->second;
  }
  // Looks the folder up by its Name, so the argument must be a real folder object. A folder with
  // no entry resolves to itself, which keeps resolution out of the way of tests that do not set
  // it.
  Variant ResolveFolder(const Variant& folder) override {
    auto it = resolved.find(GetMember(folder, "Name").ToString());
    return it == resolved.end() ? folder : it->second;
  }
  // Raises error 5 for an alias with no class folder. A test that leaves the alias out therefore
  // also shows that the window got its folder by some other route.
  Variant ClassFolder(const std::string& alias) override {
    auto it = classFolders.find(alias);
    if (it == classFolders.end()) Raise(5, "colFolders", "No class");
    return it->second;
  }
  // Logs the alias asked for and hands out a fresh folder class each time. The second alias must
  // be empty, or the running test fails.
  Variant FolderClassByAlias(const std::string& alias, const std::string& second) override {
    EXPECT_EQ(second, "");
    classQueries.push_back(alias);
    return Variant(ObjectPtr(runtime::test::FakeFolderClass::Make()));
  }
  bool SearchPersonalItems(bool fallback) override { return searchPersonal.value_or(fallback); }
};

// The explorer list as the windows' registration fills it, and the hub's
// holder of the client's Explorers.
class SearchExplorersFake : public SearchExplorerList {
 public:
  // Keeps a reference to the shell, not a copy, so the shell must outlive this fake. It reads the
  // same ExplorerList that the fixture's NewExplorer handler fills.
  explicit SearchExplorersFake(shell::ShellSession& shell) : shell_(shell) {}
  // Starts true, as if the hub were already listening. The NewExplorer handler reads it to record
  // whether the holder had let go at the moment the window appeared.
  bool hooked = true;
  std::vector<std::string> calls;

  // Collections count from 1, so Count is itself the index of the last entry. An empty list raises
  // 9. CreateExplorerList must have run before this, because the cast yields null when
  // ExplorerList holds no Collection.
  Variant LastExplorerWrapper() override {
    auto list = std::dynamic_pointer_cast<Collection>(shell_.ExplorerList.AsObject());
    if (list->Count() == 0) Raise(9, "Collection", "Subscript out of range");
    return list->Item(Variant::Long(list->Count()));
  }
  void UnhookExplorers() override {
    hooked = false;
    calls.push_back("Unhook");
  }
  void HookExplorers() override {
    hooked = true;
    calls.push_back("Hook");
  }

 private:
  shell::ShellSession& shell_;
};

// The command-bar builders: buttons really go on the bar; the item window's
// bars are written down.
class SearchBarsFake : public SearchWindowBars {
 public:
  struct Button {
    Variant owner;
    std::string caption, tag, toolTip;
  };
  std::vector<Button> buttons;
  std::vector<std::string> calls;
  Variant linksWindow = Variant::Nothing();

  // Records the texts exactly as received, so translated and untranslated ones can be told apart,
  // and also adds a control to the bar, so the bar's own Controls count can be checked against the
  // log.
  Variant AddCaptionButton(const Variant& owner, const Variant& bar, const std::string& caption,
                           const std::string& tag, const std::string& toolTip) override {
    buttons.push_back({owner, caption, tag, toolTip});
    Variant button = CallMember(GetMember(bar, "Controls"), "Add", Args{Variant::Long(1)});
    LetMember(button, "Caption", Variant(caption));
    LetMember(button, "Tag", Variant(tag));
    return button;
  }
  // Logs the type names of the arguments, which shows that the caller passed an item bar and two
  // collections, and keeps the window so that its identity can be compared with the new explorer.
  Variant SetupDefaultLinksCommandBar(const Variant& itemBars, Variant& first, Variant& second,
                                      Variant& window) override {
    calls.push_back("Links:" + Target(itemBars).TypeName() + ":" + Target(first).TypeName() + ":" +
                    Target(second).TypeName());
    linksWindow = window;
    return Variant::Nothing();
  }
  Variant SetupEmailCommandBar(const Variant& itemBars, Variant&, Variant&) override {
    calls.push_back("Mail:" + Target(itemBars).TypeName());
    return Variant::Nothing();
  }
};

// Fixture for LoadVBForm. It builds on a store session with a started client and adds the shell,
// the clsGeneral object, the fakes and the registration handler, all wired to the one SearchWindow
// under test.
class SearchWindowTest : public stores::test::StoreSessionTest {
 protected:
  void SetUp() override {
    StoreSessionTest::SetUp();
    Prepare();
  }
  // The handler goes first because it captures this fixture and would write to its vectors if
  // another explorer appeared during teardown. The shell's hold on the search window and
  // clsGeneral are released next, while the client is still there; the base class comes last.
  void TearDown() override {
    registration.Disconnect();
    shell.SearchWindow = Variant::Nothing();
    shell::ReleaseGeneral(objects);
    StoreSessionTest::TearDown();
  }
  // The session around a started client: clsGeneral, the explorer list and
  // the windows' registration.
  void Prepare() {
    // Runs once from SetUp and again from Restart, so it drops the previous clsGeneral, explorer
    // list and event connection before putting new ones in place.
    objects.General = nullptr;
    LogOn();
    general = shell::CreateGeneral(generalNeighbours, objects);
    shell.CreateExplorerList();
    registration.Disconnect();
    // Runs while LoadVBForm is still making the window, so it catches states that are gone by the
    // time the call returns. An entry reads folder|activity|holder, for example
    // "Tasks|SearchForm|unhooked".
    registration = client->ExplorerList()->Events().On("NewExplorer", [this](Args& a) {
      const Variant explorer = a[0];
      seen.push_back(GetMember(GetMember(explorer, "CurrentFolder"), "Name").ToString() + "|" +
                     state.ActivityState.ToString() + "|" + (explorers.hooked ? "hooked" : "unhooked"));
      // The entry in seen is made before this check, so a window that is passed over is still
      // recorded, but it gets no wrapper and the explorer list stays as it was.
      if (!registers) return;
      auto wrapper = runtime::test::FakeWrapper::Make("clsExplorer");
      // The members the search window sets are seeded with neutral values, so a later change in
      // any of them must come from LoadVBForm.
      wrapper->With("IsSearchForm", Variant(false))
          .With("Associated", Variant::Nothing())
          .With("SetExplorerObject", Variant::Nothing());
      wrappers.push_back(wrapper);
      // The same wrapper object sits in the shell's list and in wrappers, which lets tests compare
      // by identity what the search window picked up.
      std::dynamic_pointer_cast<Collection>(shell.ExplorerList.AsObject())->Add(Variant(ObjectPtr(wrapper)));
    });
  }
  // Order matters: the handler and clsGeneral belong to the old client and are let go before
  // StartClient brings up the new one. Folders fetched earlier come from the old session, so tests
  // fetch them again afterwards.
  void Restart(const std::string& version) {
    registration.Disconnect();
    shell::ReleaseGeneral(objects);
    StartClient(version);
    Prepare();
  }
  // The alias and the control are passed as local copies, so an assignment to either inside
  // LoadVBForm would not reach the caller or the fixture. The copied Variant still refers to the
  // same control object, so identity checks against control hold.
  bool Load(const std::string& formName, std::string alias, const Variant& parent) {
    Variant asking = control;
    return window.LoadVBForm(Variant::Nothing(), parent, formName, alias, asking);
  }
  long ExplorerCount() { return client->ExplorerList()->Count(); }
  // Outlook's Explorers collection counts from 1, so the count is also the index of the newest
  // window.
  Variant LastExplorer() { return Variant(client->ExplorerList()->Item(ExplorerCount())); }
  std::string CurrentFolderName(const Variant& explorer) {
    return GetMember(GetMember(explorer, "CurrentFolder"), "Name").ToString();
  }
  Variant LinkBar(const Variant& explorer) {
    return CallMember(GetMember(explorer, "CommandBars"), "Item", Args{Variant(kLinkBarName)});
  }
  FakePtr Wrapper(std::size_t i) { return wrappers.at(i); }

  runtime::test::FakeStatusWindow status;
  runtime::test::FakeTranslator translator;
  runtime::SessionState state;
  shell::ShellSession shell;
  stores::StoreFolders folders{context, classes};
  shell::SessionGeneralStores generalStores{objects, folders, classes, neighbours};
  // Hides the base fixture's member of the same name; where the real folder set is wanted it has
  // to be written StoreSessionTest::folderSet, as itemFolders does.
  SearchFoldersFake folderSet;
  SearchExplorersFake explorers{shell};
  SearchBarsFake bars;
  // Members are built in the order declared, so the fakes stand above this line. folderSet appears
  // twice because the one fake serves both interfaces: the folders of the search window and the
  // folder classes by alias.
  SearchWindow window{{tracer, objects, state, shell, boxes, status, translator, folderSet, folderSet, explorers, bars}};
  shell::FolderSetItemFolders itemFolders{StoreSessionTest::folderSet};
  // Carries the window under test, which is how a LoadVBForm call made on clsGeneral ends up in
  // the same SearchWindow.
  shell::GeneralNeighbours generalNeighbours{tracer, objects, boxes,  status, shell,
                                             generalStores, loaded, window, itemFolders};
  std::shared_ptr<clsGeneral> general;

  Connection registration;
  bool registers = true;
  std::vector<FakePtr> wrappers;
  std::vector<std::string> seen;
  // The default asking window is a contact wrapper, so the steps meant for mail wrappers do not
  // run unless a test passes a clsMailItem.
  FakePtr asker = FakeWrapper::Make("clsContactItem");
  Variant control = Variant(ObjectPtr(FakeObject::Make("CommandBarButton")));
};

struct DefaultFolderRow {
  const char* messageClass;
  std::int32_t folder;
};

// A class matches with or without a further part: "IPM.Task" and "IPM.Task.Project" both give 13.
// Everything unlisted falls back to 10, including the empty class. The comparison minds case, so
// "ipm.task" gives 10 and not 13, unlike the window names, which ignore case.
TEST(SearchWindowDefaultFolderTest, ByTheTargetsMessageClass) {
  const DefaultFolderRow rows[] = {{"IPM.Contact", 10},          {"IPM.Contact.Customer", 10}, {"IPM.Task", 13},
                                   {"IPM.Task.Project", 13},     {"IPM.Activity", 11},         {"IPM.Appointment", 9},
                                   {"IPM.Appointment.Visit", 9}, {"IPM.Note", 10},             {"", 10},
                                   {"ipm.task", 10}};
  for (const auto& row : rows) EXPECT_EQ(SearchWindowDefaultFolder(row.messageClass), row.folder) << row.messageClass;
}

TEST_F(SearchWindowTest, TheExplorerKindShowsTheAliasFolderWithTheLinkBar) {
  // Brackets mark each text that went through the translator, so the checks below can tell
  // translated captions from tags and tooltips passed on as they are.
  translator.translate = [](const std::string& text) { return "[" + text + "]"; };
  const Variant tasks = DefaultFolder(13);
  folderSet.byAlias["Projects"] = tasks;
  // An activity left over from before. It must read SearchForm while the window is being made and
  // be empty afterwards, not put back to this value.
  state.ActivityState = Variant("Kill Next");
  const long before = ExplorerCount();

  EXPECT_FALSE(Load("frmsearch", "Projects", Variant(ObjectPtr(asker))));

  ASSERT_EQ(ExplorerCount(), before + 1);
  const Variant explorer = LastExplorer();
  EXPECT_EQ(CurrentFolderName(explorer), "Tasks");
  EXPECT_EQ(seen, (std::vector<std::string>{"Tasks|SearchForm|unhooked"}))
      << "made on the default folder of the target's class while the hub's holder lets go";
  // The log pins the order: the holder lets go before the window is made and takes hold again
  // after it. Together with the "unhooked" entry above, this shows the window was made between the
  // two calls.
  EXPECT_EQ(explorers.calls, (std::vector<std::string>{"Unhook", "Hook"}));
  EXPECT_TRUE(state.ActivityState.ToString().empty());

  // Stops the test here if no wrapper was registered, since Wrapper(0) would otherwise throw.
  ASSERT_EQ(wrappers.size(), 1u);
  EXPECT_EQ(shell.SearchWindow.AsObject(), ObjectPtr(Wrapper(0)));
  EXPECT_TRUE(Wrapper(0)->Value("IsSearchForm").ToBool());
  EXPECT_TRUE(general->SearchFormActive);
  EXPECT_EQ(general->ActiveFormControl.AsObject(), control.AsObject());

  const Variant bar = LinkBar(explorer);
  EXPECT_EQ(GetMember(bar, "Position").ToLong(), 1);
  EXPECT_TRUE(GetMember(bar, "Visible").ToBool());
  ASSERT_EQ(bars.buttons.size(), 2u);
  // Captions are translated, but the tags and the tooltip arrive without brackets. Tags must stay
  // fixed whatever the language.
  EXPECT_EQ(bars.buttons[0].caption, "[&Link and Close]");
  EXPECT_EQ(bars.buttons[0].tag, "QV CLink");
  EXPECT_EQ(bars.buttons[0].toolTip, "Link Item(s) and Close");
  EXPECT_EQ(bars.buttons[1].caption, "[Link Item(s)]");
  EXPECT_EQ(bars.buttons[1].tag, "QV Link");
  EXPECT_EQ(bars.buttons[1].toolTip, "");
  for (const auto& b : bars.buttons) EXPECT_EQ(b.owner.AsObject(), ObjectPtr(Wrapper(0)));
  EXPECT_EQ(GetMember(GetMember(bar, "Controls"), "Count").ToLong(), 2);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(SearchWindowTest, WindowNamesCompareWithoutCase) {
  folderSet.byAlias["Contacts"] = DefaultFolder(10);
  const long before = ExplorerCount();
  Load("frmSearch", "Contacts", Variant(ObjectPtr(asker)));
  Load("FRMSEARCHSQL", "Contacts", Variant(ObjectPtr(asker)));
  EXPECT_EQ(ExplorerCount(), before + 2);
  // The unknown name below opens no window, yet the activity must still be cleared, so the reset
  // cannot depend on a window having been made.
  state.ActivityState = Variant("VC Open");
  Load("frmOther", "Contacts", Variant(ObjectPtr(asker)));
  EXPECT_EQ(ExplorerCount(), before + 2) << "an unknown window name opens nothing";
  EXPECT_TRUE(state.ActivityState.ToString().empty());
}

// The alias leads to Contacts, whose entry in resolved leads on to Tasks. Seeing Tasks proves that
// the resolved folder is shown and not the one the alias first gave.
TEST_F(SearchWindowTest, TheResolvedFolderIsShown) {
  const Variant contacts = DefaultFolder(10);
  folderSet.byAlias["Contacts"] = contacts;
  folderSet.resolved["Contacts"] = DefaultFolder(13);
  Load("frmsearch", "Contacts", Variant(ObjectPtr(asker)));
  EXPECT_EQ(CurrentFolderName(LastExplorer()), "Tasks");
}

// byAlias is empty, so the lookup gives Nothing. The window opens all the same and has its link
// bar, the user gets one message naming the alias, and the search form is not marked active on
// clsGeneral.
TEST_F(SearchWindowTest, AnAliasOutsideTheSetOpensOnContactsAndIsReported) {
  Load("frmsearch", "Nope", Variant(ObjectPtr(asker)));
  EXPECT_EQ(CurrentFolderName(LastExplorer()), "Contacts");
  EXPECT_EQ(LinkBar(LastExplorer()).IsObject(), true);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].prompt, "Cannot find folder alias {Nope}!");
  EXPECT_EQ(boxes.shown[0].buttons, 48);
  EXPECT_EQ(boxes.shown[0].title, "Quorvel");
  EXPECT_FALSE(general->SearchFormActive);
}

TEST_F(SearchWindowTest, AppointmentsWithoutTheParameterDifferByKind) {
  const Variant classFolder = DefaultFolder(10);
  // The set's Appointments folder is deliberately a Contacts folder, so its name differs from the
  // user's own Calendar and the two outcomes cannot be confused.
  folderSet.classFolders["Appointments"] = classFolder;
  Load("frmsearch", "Appointments", Variant(ObjectPtr(asker)));
  EXPECT_EQ(CurrentFolderName(LastExplorer()), "Contacts") << "the folder set's Appointments folder";
  Load("frmwordsearch", "Appointments", Variant(ObjectPtr(asker)));
  EXPECT_EQ(CurrentFolderName(LastExplorer()), "Calendar") << "the user's own Calendar";
  // With the parameter set, the plain search kind goes to the user's own folder too. Tasks has no
  // entry in byAlias or classFolders, so neither could have supplied the folder shown.
  folderSet.searchPersonal = true;
  Load("frmsearch", "Tasks", Variant(ObjectPtr(asker)));
  EXPECT_EQ(CurrentFolderName(LastExplorer()), "Tasks");
}

TEST_F(SearchWindowTest, AMailWindowsWrapperTakesTheControlsTag) {
  auto mail = FakeWrapper::Make("clsMailItem");
  mail->With("EventManager", Variant(""));
  std::static_pointer_cast<FakeObject>(control.AsObject())->With("Tag", Variant("SEARCH=Contacts"));
  folderSet.byAlias["Contacts"] = DefaultFolder(10);
  Load("frmsearch", "Contacts", Variant(ObjectPtr(mail)));
  EXPECT_EQ(mail->Value("EventManager").ToString(), "SEARCH=Contacts");
  // The contact wrapper is given the same empty member, so a tag written to it by mistake would
  // show up as a changed value.
  asker->With("EventManager", Variant(""));
  Load("frmsearch", "Contacts", Variant(ObjectPtr(asker)));
  EXPECT_EQ(asker->Value("EventManager").ToString(), "") << "only mail wrappers";
}

TEST_F(SearchWindowTest, PanesAreHiddenExceptUnderOutlook2000) {
  folderSet.byAlias["Contacts"] = DefaultFolder(10);
  Load("frmsearch", "Contacts", Variant(ObjectPtr(asker)));
  EXPECT_FALSE(CallMember(GetMember(LastExplorer(), "Panes"), "Item", Args{Variant::Long(1)})
                   .AsObject()
                   ->Get("Visible")
                   .ToBool());

  Restart("9.0");
  // Fetched again because the folder set above came from the client that Restart replaced.
  folderSet.byAlias["Contacts"] = DefaultFolder(10);
  Load("frmsearch", "Contacts", Variant(ObjectPtr(asker)));
  EXPECT_TRUE(CallMember(GetMember(LastExplorer(), "Panes"), "Item", Args{Variant::Long(1)})
                  .AsObject()
                  ->Get("Visible")
                  .ToBool());
}

TEST_F(SearchWindowTest, TheActiveItemWindowBecomesTheAssociatedItem) {
  folderSet.byAlias["Contacts"] = DefaultFolder(10);
  Load("frmsearch", "Contacts", Variant(ObjectPtr(asker)));
  EXPECT_TRUE(Wrapper(0)->Value("Associated").IsNothing()) << "no item window active";

  const Variant item = SavedItem(store.mailbox->Root(), "Asking item");
  // Displaying the item makes its inspector the active one, which is what the second load looks
  // for. The first load ran with no inspector open and so left Associated as Nothing.
  CallMember(item, "Display");
  const Variant inspector = CallMember(objects.Application, "ActiveInspector");
  Load("frmsearch", "Contacts", Variant(ObjectPtr(asker)));
  ASSERT_EQ(wrappers.size(), 2u);
  EXPECT_EQ(Wrapper(1)->Value("Associated").AsObject(), item.AsObject());
  EXPECT_EQ(general->ActiveInspector().AsObject(), inspector.AsObject());
}

TEST_F(SearchWindowTest, AWindowTheRegistrationPassesOverTakesTheLastListedWrapper) {
  folderSet.byAlias["Contacts"] = DefaultFolder(10);
  Load("frmsearch", "Contacts", Variant(ObjectPtr(asker)));
  // Cleared by hand after the first load, so that finding it true at the end proves the second
  // load set it again.
  Wrapper(0)->With("IsSearchForm", Variant(false));
  // The second window now fires its event but adds no wrapper. The list still holds one entry, so
  // LastExplorerWrapper returns the first window's wrapper, and that one is marked as the search
  // form.
  registers = false;
  Load("frmsearch", "Contacts", Variant(ObjectPtr(asker)));
  EXPECT_EQ(wrappers.size(), 1u);
  EXPECT_EQ(shell.SearchWindow.AsObject(), ObjectPtr(Wrapper(0)));
  EXPECT_TRUE(Wrapper(0)->Value("IsSearchForm").ToBool());
}

TEST_F(SearchWindowTest, TheWordMailKindCarriesTheItemWindowsBars) {
  auto regarding = FakeObject::Make("CommandBar");
  // Starts hidden, so the final check shows that the search window itself turned the regarding bar
  // on.
  regarding->With("Visible", Variant(false));
  std::vector<Args> regardingCalls;
  auto itemBars = FakeWrapper::Make("clsCommandBar");
  // Keeps each call's arguments so the test can check that the bar was asked for once, with the
  // mail wrapper first and Nothing second.
  itemBars->WithGetter("SetupRegardingCommandBar", [&](Args& a) {
    regardingCalls.push_back(a);
    return Variant(ObjectPtr(regarding));
  });
  auto mailItem = FakeObject::Make("MailItem");
  auto mail = FakeWrapper::Make("clsMailItem");
  mail->With("QVCommandBar", Variant(ObjectPtr(itemBars)))
      .With("Alias", Variant("E-mail"))
      .With("GetClassItem", Variant(ObjectPtr(mailItem)))
      .With("SearchForm", Variant::Nothing());
  folderSet.byAlias["Contacts"] = DefaultFolder(10);
  state.ActivityState = Variant("Fast Link");

  Load("frmwordsearch", "Contacts", Variant(ObjectPtr(mail)));

  const Variant explorer = LastExplorer();
  // Two differences from the plain kind: the window is made on the Calendar and moved to the alias
  // folder afterwards, and the hub's holder is never let go, so the handler sees "hooked".
  EXPECT_EQ(seen.back(), "Calendar|SearchForm|hooked") << "made on the Calendar; the hub's holder stays";
  EXPECT_EQ(CurrentFolderName(explorer), "Contacts");
  // The fake keeps the last text after unloading, so both the message shown and the unloading can
  // be checked once the call is over.
  EXPECT_EQ(status.line, kWordMailStatus);
  EXPECT_FALSE(status.loaded) << "unloaded at the end";
  ASSERT_EQ(wrappers.size(), 1u);
  EXPECT_EQ(Wrapper(0)->Value("SetExplorerObject").AsObject(), explorer.AsObject());
  EXPECT_TRUE(Wrapper(0)->Value("IsSearchForm").ToBool());
  EXPECT_EQ(Wrapper(0)->Value("Associated").AsObject(), ObjectPtr(mailItem));
  EXPECT_EQ(mail->Value("SearchForm").AsObject(), explorer.AsObject());
  EXPECT_EQ(bars.buttons.size(), 2u);
  // The links bar is set up before the mail bar, and both get the mail wrapper's own
  // clsCommandBar. The collections come from the search window, as the test supplies none.
  EXPECT_EQ(bars.calls, (std::vector<std::string>{"Links:clsCommandBar:Collection:Collection", "Mail:clsCommandBar"}));
  EXPECT_EQ(bars.linksWindow.AsObject(), explorer.AsObject());
  // The folder class is looked up by the mail wrapper's own Alias, "E-mail", and not by the alias
  // being searched, "Contacts".
  EXPECT_EQ(folderSet.classQueries, (std::vector<std::string>{"E-mail"}));
  ASSERT_EQ(regardingCalls.size(), 1u);
  EXPECT_EQ(regardingCalls[0][0].AsObject(), ObjectPtr(mail));
  EXPECT_TRUE(regardingCalls[0][1].IsNothing());
  EXPECT_TRUE(regarding->Value("Visible").ToBool());
  EXPECT_TRUE(general->SearchFormActive);
  EXPECT_EQ(GetMember(explorer, "WindowState").ToLong(), 2);
  EXPECT_TRUE(state.ActivityState.ToString().empty());
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(SearchWindowTest, ScriptsAndFormsReachItThroughClsGeneral) {
  folderSet.byAlias["Contacts"] = DefaultFolder(10);
  const long before = ExplorerCount();
  // The arguments follow the order of LoadVBForm itself: the unused first object, the asking
  // window, the form name, the alias and the control. The call goes by name through the object
  // held in objects.General, as a script would make it.
  Args args{Variant::Nothing(), Variant(ObjectPtr(asker)), Variant("frmSearch"), Variant("Contacts"), control};
  EXPECT_FALSE(Target(runtime::ObjectOf(objects.General)).Call("LoadVBForm", args).ToBool());
  EXPECT_EQ(ExplorerCount(), before + 1);
  EXPECT_EQ(CurrentFolderName(LastExplorer()), "Contacts");
  EXPECT_TRUE(general->SearchFormActive);
}

// Walks through the list's three states in turn: not yet created raises 91, created but empty
// raises 9, and with two wrappers added the second is returned.
TEST(SessionSearchExplorerListTest, TheLastWrapperOfTheList) {
  shell::ShellSession shell;
  SessionSearchExplorerList list{shell};
  EXPECT_EQ(ErrorNumberOf([&] { list.LastExplorerWrapper(); }), 91);
  shell.CreateExplorerList();
  EXPECT_EQ(ErrorNumberOf([&] { list.LastExplorerWrapper(); }), 9);
  auto first = runtime::test::FakeWrapper::Make("clsExplorer");
  auto second = runtime::test::FakeWrapper::Make("clsExplorer");
  CallMember(shell.ExplorerList, "Add", Args{Variant(ObjectPtr(first))});
  CallMember(shell.ExplorerList, "Add", Args{Variant(ObjectPtr(second))});
  EXPECT_EQ(list.LastExplorerWrapper().AsObject(), ObjectPtr(second));
}

// The explorer bars' builders, writing down what they are asked to make.
class SearchBuildersFake : public ExplorerBarBuilders {
 public:
  struct Made {
    Variant parent, controls;
    CommandBarControlRequest request;
    Variant control;
  };
  std::vector<Made> made;
  Variant AddCommandBarControl(const Variant& parent, const Variant& controls,
                               const CommandBarControlRequest& request) override {
    // The request is copied into the record, while the control is shared: the Variant returned and
    // the one kept refer to the same button, so the test can compare them by identity.
    made.push_back({parent, controls, request, Variant(ObjectPtr(FakeObject::Make("CommandBarButton")))});
    return made.back().control;
  }
  void WrapButton(const Variant&, const Variant&) override { ADD_FAILURE() << "not asked for"; }
  void SetFace(const Variant&, const std::string&, const Variant&) override { ADD_FAILURE() << "not asked for"; }
  void SetupQuorvelBar(const std::string&, const Variant&, const Variant&, bool) override {
    ADD_FAILURE() << "not asked for";
  }
  void FillList(const Variant&, const Variant&, const std::string&) override { ADD_FAILURE() << "not asked for"; }
};

// The asking window's links and mail bars, writing down what they are given.
class SearchItemBarsFake : public modCommandBar::LinksAndMailBars {
 public:
  std::vector<std::string> calls;
  Variant SetupDefaultLinksCommandBar(const Variant& owner, const Variant& buttons, Variant& parent) override {
    calls.push_back("Links:" + TypeNameOf(owner) + ":" + TypeNameOf(buttons));
    // Writes a different object into the caller's window on purpose. The adapter has to keep this
    // from its own caller, and the last check of the test below depends on it.
    parent = Variant(ObjectPtr(FakeObject::Make("clsContactItem")));
    return Variant::Nothing();
  }
  Variant SetupEmailCommandBar(const Variant& owner, const Variant& combos, const Variant& buttons) override {
    calls.push_back("Mail:" + TypeNameOf(owner) + ":" + TypeNameOf(combos) + ":" + TypeNameOf(buttons));
    return Variant::Nothing();
  }
};

TEST(BuilderSearchWindowBarsTest, TheLinkButtonsAreCaptionOnlyButtonsOfTheSearchWindowsWrapper) {
  SearchBuildersFake builders;
  SearchItemBarsFake itemBars;
  BuilderSearchWindowBars searchBars{builders, itemBars};
  auto owner = runtime::test::FakeWrapper::Make("clsExplorer");
  const Variant controls = Variant(ObjectPtr(Collection::Create()));
  // The adapter has to read Controls from the wrapper it is given; the check on made.controls
  // compares against this very collection.
  owner->With("Controls", controls);
  const Variant bar = Variant(ObjectPtr(FakeObject::Make("CommandBar")));
  const Variant button =
      searchBars.AddCaptionButton(Variant(ObjectPtr(owner)), bar, "&Link and Close", "QV CLink", "Link Item(s) and Close");
  EXPECT_TRUE(button.IsObject());
  ASSERT_EQ(builders.made.size(), 1u);
  const auto& made = builders.made[0];
  EXPECT_EQ(made.parent.AsObject(), ObjectPtr(owner));
  EXPECT_EQ(made.controls.AsObject(), controls.AsObject());
  EXPECT_EQ(made.request.bar.AsObject(), bar.AsObject());
  EXPECT_EQ(made.request.caption, "&Link and Close");
  EXPECT_EQ(made.request.tag, "QV CLink");
  EXPECT_EQ(made.request.type, 1);
  EXPECT_EQ(made.request.style, 2);
  EXPECT_EQ(made.request.toolTip, "Link Item(s) and Close");
  EXPECT_EQ(made.request.position, 0);
  EXPECT_EQ(button.AsObject(), made.control.AsObject()) << "the builder's button, whose wrapper hears its clicks";

  // The asking window's bars are the command bars' own; the window the
  // caller passes stays its own.
  const Variant itemBarOwner = Variant(ObjectPtr(FakeObject::Make("clsCommandBar")));
  Variant first = Variant(ObjectPtr(Collection::Create())), second = Variant(ObjectPtr(Collection::Create()));
  const Variant explorer = Variant(ObjectPtr(FakeObject::Make("Explorer")));
  // Passed by reference below. The item bars' fake overwrites its parent argument with a
  // clsContactItem, so this variable still holding the explorer shows that the adapter passed on a
  // variable of its own.
  Variant window = explorer;
  searchBars.SetupDefaultLinksCommandBar(itemBarOwner, first, second, window);
  searchBars.SetupEmailCommandBar(itemBarOwner, first, second);
  EXPECT_EQ(itemBars.calls, (std::vector<std::string>{"Links:clsCommandBar:Collection",
                                                      "Mail:clsCommandBar:Collection:Collection"}));
  EXPECT_EQ(window.AsObject(), explorer.AsObject());
}

}  // namespace
}  // namespace qv::session
