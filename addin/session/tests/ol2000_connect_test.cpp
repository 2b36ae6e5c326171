// The connection class as the mail client drives it: connecting builds the
// add-in's session and publishes ClientObject on Application, disconnecting
// withdraws it and leaves no session behind.
#include <gtest/gtest.h>

#include "addin/dialogs/common_dialog.h"
#include "addin/dialogs/common_dialog_object.h"
#include "addin/dialogs/dialog_hook.h"
#include "addin/parameters/client_object.h"
#include "addin/parameters/client_session.h"
#include "addin/parameters/parameter_catalogue.h"
#include "addin/parameters/parameter_loader.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/timer_object.h"
#include "addin/runtime/timer_registry.h"
#include "addin/runtime/word_control.h"
#include "addin/session/ol2000_connect.h"
#include "addin/stores/root_discovery.h"
#include "platform/automation/progid.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/office/word.h"
#include "platform/outlook/addins.h"
#include "platform/outlook/application.h"
#include "platform/outlook/session.h"
#include "platform/windows/keyboard.h"
#include "testing/test_environment.h"

namespace qv::session {
namespace {

// Drives OL2000Connect's callbacks by hand against a simulated client that runs on a freshly built
// mail store. A test connects with App(), reaches the session's services through
// connect.Session(), and disconnects before TearDown lets the client go. What the session
// publishes is read back from the client's Application by late-bound calls, the way a script would
// reach it. The registration test at the end uses no fixture, because it is about the process-wide
// registries and needs no client.
class ConnectTest : public qv::testing::EnvironmentTest {
 protected:
  void SetUp() override {
    // The store comes first because the client session is created on its profile.
    store = mapi::testing::StoreBuilder().Build();
    client = outlook::Session::Create(store.profile);
  }
  // Releases the fixture's client while the store it was created on still exists.
  void TearDown() override { client.reset(); }

  Variant App() const { return Variant(ObjectPtr(client->App())); }
  // Asks for the member before getting it, so an Application without ClientObject yields Nothing
  // instead of a failed Get.
  Variant Published() const {
    Args none;
    return client->App()->HasMember(kClientObjectName) ? client->App()->Get(kClientObjectName, none)
                                                           : Variant::Nothing();
  }

  mapi::testing::StoreFixture store;
  outlook::SessionPtr client;
  // Stays empty; it fills the custom argument that the callbacks take.
  Variant custom;
};

TEST_F(ConnectTest, ConnectingPublishesTheSessionsClientObjectAndDisconnectingWithdrawsIt) {
  OL2000Connect connect;
  connect.OnConnection(App(), outlook::kConnectStartup, Variant::Nothing(), custom);
  ASSERT_NE(connect.Session(), nullptr);
  Variant published = Published();
  ASSERT_TRUE(published.IsObject());
  EXPECT_EQ(published.AsObject(), connect.Session()->Client());
  EXPECT_TRUE(connect.Session()->ClientContext().SessionRuns());
  EXPECT_EQ(connect.Session()->ClientContext().GlobalClientObject().AsObject(), connect.Session()->Client());
  EXPECT_EQ(connect.Session()->Objects().Application.AsObject(), client->App())
      << "the session's objects hold the client's Application";
  EXPECT_NE(connect.Session()->Tracer().mapiCleanup, nullptr) << "the tracer cleans up the session's MAPIUtils";
  EXPECT_EQ(CallMember(published, "SortDelimitedString", {Variant("b;a")}).ToString(), "a;b");
  // Nothing is stored under this name, so the second argument comes back as the default.
  EXPECT_EQ(CallMember(published, "GetParameter", {Variant("Nothing Stored"), Variant("kept")}).ToString(), "kept");
  EXPECT_FALSE(CallMember(published, "PickListExistsByName", {Variant("Status")}).ToBool())
      << "no pick-list folder before the folder model is built";
  EXPECT_TRUE(CallMember(published, "ReadFolderDefaults").IsNothing()) << "no root folder, no saved defaults";
  EXPECT_FALSE(CallMember(published, "RenameLanguageFolders", {Variant(false)}).ToBool())
      << "no language chosen yet, nothing renamed";
  EXPECT_TRUE(CallMember(published, "SaveViews2XML", {Variant::Nothing(), Variant("")}).IsEmpty());
  EXPECT_TRUE(CallMember(published, "RestoreViewsFromXML", {Variant((env.Root() / "none").string())}).IsEmpty());
  EXPECT_TRUE(CallMember(published, "SetupDefaultViews").IsEmpty()) << "no folder set, no folder touched";
  // These members are looked up but not called, so the check covers whether the name is served,
  // not what the call does.
  for (const char* member : {"RequiredFolder", "WriteFolderHiddenMessage", "RestoreFolderDefaults", "MessageCanModify"}) {
    EXPECT_TRUE(HasMember(published, member)) << member << " is served by the session";
  }

  // The order in which a client that is closing calls its add-in: startup complete, begin
  // shutdown, then disconnection. The session has to last until the final call.
  connect.OnStartupComplete(custom);
  connect.OnBeginShutdown(custom);
  connect.OnDisconnection(outlook::kDisconnectHostShutdown, custom);
  EXPECT_EQ(connect.Session(), nullptr);
  EXPECT_FALSE(client->App()->HasMember(kClientObjectName));
  // The Variant still holds a reference, so the object outlives its session and must answer False
  // here rather than fail.
  EXPECT_FALSE(CallMember(published, "IsRunning").ToBool()) << "a kept instance knows its session has ended";
}

TEST_F(ConnectTest, TimersMadeWithTheSessionsNeighboursReachTheKeyboardAndThePrinter) {
  OL2000Connect connect;
  connect.OnConnection(App(), outlook::kConnectStartup, Variant::Nothing(), custom);
  ASSERT_NE(connect.Session(), nullptr);
  env.Printers().Add("Office Printer");
  env.Printers().Add("Plotter");
  modTimer::TimerModule timers;
  // The action is chosen by the timer's text: "^k" is key notation for Ctrl+K, while "reset
  // printer: Plotter" carries the printer's name after the colon.
  for (const char* action : {"^k", "reset printer: Plotter"}) {
    auto timer = clsTimer::Create(timers, connect.Session()->DeferredActions());
    timer->SetInterval(50);
    timer->SetCustomData(Variant(action));
    timer->SetEnabled(true);
    // Advancing the virtual clock by exactly the interval makes the timer due once; having run, it
    // must have switched itself off.
    env.Loop().Advance(50);
    EXPECT_FALSE(timer->Enabled()) << action << " is a one-shot action";
  }
  // Each pair is a virtual key and whether it went up. Ctrl+K is expected as Ctrl down, K down,
  // Ctrl up, K up, so the modifier is released before the letter. As the whole list is compared,
  // the printer action must have sent no keys.
  std::vector<std::pair<int, bool>> keys;
  for (const auto& e : env.Keyboard().Events()) keys.emplace_back(e.virtualKey, e.up);
  EXPECT_EQ(keys, (std::vector<std::pair<int, bool>>{
                      {win::vk::Control, false}, {'K', false}, {win::vk::Control, true}, {'K', true}}));
  EXPECT_EQ(env.Printers().DefaultPrinter(), "Plotter");
  connect.OnDisconnection(outlook::kDisconnectHostShutdown, custom);
}

TEST_F(ConnectTest, TheSessionsWordControlStartsWordThroughTheClientAndNeverEndsTheClient) {
  auto word = std::make_shared<office::WordInstallation>();
  auto installed = word->Install();
  // A running process with the client's file name gives KillOutlook something it could find;
  // without it the checks below would pass for lack of a target.
  const std::int32_t client = env.Processes().Start("C:\\Program Files\\Microsoft Office\\Office11\\OUTLOOK.EXE");
  OL2000Connect connect;
  connect.OnConnection(App(), outlook::kConnectStartup, Variant::Nothing(), custom);
  ASSERT_NE(connect.Session(), nullptr);
  modWord::WordControl& control = connect.Session()->Word();
  EXPECT_TRUE(control.IsWordInstalled());
  control.AddWordToolbar();
  EXPECT_TRUE(control.IsWordToolbarPresent());
  // The three are IsWordInstalled, AddWordToolbar and IsWordToolbarPresent; a Word instance shared
  // between them would give a smaller count.
  EXPECT_EQ(word->ApplicationsStarted(), 3) << "each procedure starts its own Word through the client";
  EXPECT_FALSE(control.KillOutlook());
  EXPECT_TRUE(env.Processes().Find(client).has_value());
  // Checked besides the living process, since a request to end it could be made and have no
  // effect.
  EXPECT_TRUE(env.Processes().EndRequests().empty());
  connect.OnDisconnection(outlook::kDisconnectHostShutdown, custom);
}

TEST_F(ConnectTest, TheSessionsCommonDialogsShareItsHookModule) {
  OL2000Connect connect;
  connect.OnConnection(App(), outlook::kConnectStartup, Variant::Nothing(), custom);
  ASSERT_NE(connect.Session(), nullptr);
  auto dialog = dialogs::cCommonDialog::Make(connect.Session()->DialogHooks());
  dialog->DialogTitle = "Select Database File";
  dialog->HookDialog = true;
  // The answer is arranged before ShowOpen, which needs it while the dialog is up.
  env.User().ExpectFileDialog("Select Database File").Choose({"/data/crm.mdb"});
  dialog->ShowOpen();
  EXPECT_EQ(dialog->FileName, "/data/crm.mdb");
  // The hook module still points at this dialog's layer after ShowOpen has returned.
  EXPECT_EQ(connect.Session()->DialogHooks().Current(), &dialog->Layer());
  // Destroying the dialog must clear the module's pointer, which would otherwise refer to a layer
  // that is gone. It happens before the disconnection, while the session that owns the module is
  // still there.
  dialog.reset();
  EXPECT_EQ(connect.Session()->DialogHooks().Current(), nullptr);
  connect.OnDisconnection(outlook::kDisconnectHostShutdown, custom);
}

TEST_F(ConnectTest, TheSessionsLoaderReadsTheParametersWithTheSessionsNeighbours) {
  OL2000Connect connect;
  connect.OnConnection(App(), outlook::kConnectStartup, Variant::Nothing(), custom);
  ASSERT_NE(connect.Session(), nullptr);
  connect.Session()->Loader().Parameters(true);
  // A reference into the running session's context, so it must not be used after the disconnection
  // below.
  const auto& loaded = connect.Session()->ClientContext().Loaded();
  EXPECT_FALSE(loaded.held.empty()) << "the catalogue's parameters are held with their defaults";
  EXPECT_FALSE(loaded.RippleComponent) << "no ripple component is built yet";
  EXPECT_FALSE(loaded.Flag("Ripple Field Changes"));
  connect.OnDisconnection(outlook::kDisconnectHostShutdown, custom);
  // The same connection object can connect again once it is disconnected. The loader has not run
  // in this second session, so any held value could only be left over from the first.
  connect.OnConnection(App(), outlook::kConnectAfterStartup, Variant::Nothing(), custom);
  ASSERT_NE(connect.Session(), nullptr);
  EXPECT_TRUE(connect.Session()->ClientContext().Loaded().held.empty())
      << "the loaded values went with the session before";
  connect.OnDisconnection(outlook::kDisconnectUserClosed, custom);
}

TEST_F(ConnectTest, TheSessionsFolderLoadingStopsTheStartWithoutARoot) {
  OL2000Connect connect;
  connect.OnConnection(App(), outlook::kConnectStartup, Variant::Nothing(), custom);
  // Both boxes are arranged before loading starts; the trailing asterisk lets the rest of each
  // text vary.
  env.User().ExpectBox("Quorvel was unable to load your folders!*").WithTitle("Quorvel").Answer(1);
  env.User().ExpectBox("Quorvel cannot find the required folder Users!*").WithTitle("Quorvel").Answer(1);
  stores::FolderSetLoading& loading = connect.Session()->FolderLoading();
  // BeginNewSet and RestorePreviousSet bracket the attempt, so the failed set is put aside again
  // before disconnecting.
  loading.BeginNewSet();
  EXPECT_FALSE(loading.GetQuorvelFolders());
  EXPECT_EQ(env.User().Boxes().size(), 2u) << "nothing found, and no Users";
  loading.RestorePreviousSet();
  connect.OnDisconnection(outlook::kDisconnectHostShutdown, custom);
}

TEST_F(ConnectTest, AConnectionNeedsTheApplicationAndHappensOnce) {
  OL2000Connect connect;
  // No object, a value that is not an object, and an object of the wrong kind: the Namespace shows
  // that being an object is not enough.
  for (const Variant& wrong : {Variant::Nothing(), Variant("Application"), Variant(ObjectPtr(client->Namespace()))}) {
    env.User().ExpectBox(kNoApplicationText).WithTitle("Quorvel").Answer(1);
    try {
      connect.OnConnection(wrong, outlook::kConnectStartup, Variant::Nothing(), custom);
      // Records a failure without leaving the loop, so the remaining wrong arguments are still
      // tried.
      ADD_FAILURE() << "connected to " << wrong.Text();
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.Number(), err::InvalidCall);
    }
    EXPECT_EQ(connect.Session(), nullptr);
  }
  EXPECT_EQ(env.User().Boxes().size(), 3u) << "a plain box for each";
  connect.OnConnection(App(), outlook::kConnectStartup, Variant::Nothing(), custom);
  AddinSession* first = connect.Session();
  // Connecting again without a disconnection is refused; the pointer comparison below shows that
  // the first session was not replaced.
  EXPECT_THROW(connect.OnConnection(App(), outlook::kConnectAfterStartup, Variant::Nothing(), custom),
               AutomationError);
  EXPECT_EQ(connect.Session(), first) << "the running session is kept";
  connect.OnDisconnection(outlook::kDisconnectUserClosed, custom);
}

TEST(AddInRegistration, InstallingRegistersTheConnectionAndClientObject) {
  RegisterAddIn();
  // The second call checks that registering is repeatable: the count below must still be 1.
  RegisterAddIn();
  int found = 0;
  for (const auto& r : outlook::RegisteredAddIns()) {
    if (r.progId != kConnectProgId) continue;
    ++found;
    EXPECT_EQ(r.friendlyName, "Quorvel Addin");
    // Tests the lowest bit alone, so a value of 3 passes (3 & 1 = 1) while 2 would fail (2 & 1 =
    // 0).
    EXPECT_EQ(r.loadBehavior & 1, 1) << "loaded when the client starts";
    auto addIn = r.factory();
    EXPECT_NE(dynamic_cast<OL2000Connect*>(addIn.get()), nullptr);
  }
  EXPECT_EQ(found, 1);
  EXPECT_TRUE(ProgIdRegistry::Instance().IsRegistered(kClientObjectProgId));
  // Being registered is not enough to create the object: with no session connected, creation must
  // fail with this particular error.
  try {
    CreateObject(kClientObjectProgId);
    ADD_FAILURE() << "no session serves ClientObject";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), err::CannotCreateObject);
  }
  // The registries outlast the test, so both entries are taken out by hand to keep them from later
  // tests.
  outlook::UnregisterAddIn(kConnectProgId);
  ProgIdRegistry::Instance().Unregister(kClientObjectProgId);
}

TEST_F(ConnectTest, CreateObjectGivesInstancesOfTheConnectedSession) {
  // Registered before connecting, so that there is an installed class for the disconnection to
  // bring back.
  RegisterAddIn();
  OL2000Connect connect;
  connect.OnConnection(App(), outlook::kConnectStartup, Variant::Nothing(), custom);
  ASSERT_NE(connect.Session(), nullptr);
  auto created = std::dynamic_pointer_cast<ClientObject>(CreateObject(kClientObjectProgId));
  ASSERT_NE(created, nullptr);
  EXPECT_NE(created, connect.Session()->Client()) << "a new instance for each caller";
  // The instances differ but share one context, so a created object works on the connected
  // session's state.
  EXPECT_EQ(&created->Context(), &connect.Session()->ClientContext());
  EXPECT_EQ(CallMember(Variant(ObjectPtr(created)), "GetParameter", {Variant("Nothing Stored"), Variant("kept")})
                .ToString(),
            "kept");
  connect.OnDisconnection(outlook::kDisconnectHostShutdown, custom);
  // After the disconnection the ProgID stays registered but creation throws, as it does when no
  // session was ever connected.
  EXPECT_THROW(CreateObject(kClientObjectProgId), AutomationError) << "served no more";
  EXPECT_TRUE(ProgIdRegistry::Instance().IsRegistered(kClientObjectProgId)) << "the installed class is back";
  outlook::UnregisterAddIn(kConnectProgId);
  ProgIdRegistry::Instance().Unregister(kClientObjectProgId);
}

}  // namespace
}  // namespace qv::session
