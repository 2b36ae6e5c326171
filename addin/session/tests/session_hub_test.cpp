// The connection and the session hub over the real session: a client with
// the shipped default folder set in the user's mailbox, the connection
// loaded as the client loads it, and the start-up run to each of its ends.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "addin/folders/test_support/default_folder_set.h"
#include "addin/runtime/logging_switches.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/session/tests/started_session_fixture.h"
#include "addin/runtime/session_objects.h"
#include "addin/inspectors/view_control_capture.h"
#include "addin/session/cls_explorers.h"
#include "addin/session/cls_qv_folders.h"
#include "addin/session/folder_property_page.h"
#include "addin/session/hub_services.h"
#include "addin/session/ol2000_connect.h"
#include "addin/session/session_hub.h"
#include "addin/session/session_startup_parts.h"
#include "addin/shell/user_settings.h"
#include "platform/ado/progids.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"
#include "platform/cdo/cdo.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/outlook/application.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/explorer.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/item.h"
#include "platform/outlook/misc_objects.h"
#include "platform/outlook/session.h"
#include "platform/outlook/view_control.h"
#include "platform/redemption/redemption.h"
#include "platform/windows/message_box.h"
#include "platform/windows/processes.h"
#include "platform/script/script_control.h"
#include "platform/windows/progids.h"
#include "testing/test_environment.h"

namespace qv::session {
namespace {

// A test calls StartClient, then RememberRoot, then RunClientStartup. StartClient fills in `set`,
// which RememberRoot needs, and the start-up reads the settings that RememberRoot writes. Leaving
// out RememberRoot gives the start without a known root.
class HubSessionTest : public qv::testing::EnvironmentTest {
 protected:
  void SetUp() override {
    // The hub's start learns its texts into copies of the tables a first
    // start leaves, as a started session's does: what the hub does with
    // them is the same, without writing every table afresh for each text.
    test::StartedSessionTest::LayKeptLanguageTablesInto(env.ProgramFolder());
    // The hub starts a session as every start after a profile's first does:
    // on copies of the stores a first start left (the default set beside the
    // Inbox with the parameter items that start made), made once a program.
    // No test here is about the first start; making the stores, the set and
    // the parameter items afresh for each was most of a test's set-up.
    kept = test::StartedSessionTest::CopyOfKeptFirstStartStores();
    // Only the stores are taken here. The folder set stays in `kept` until there is a client to
    // use it in, which is the first StartClient.
    store = std::move(kept.store);
    // The components the program registers at its start.
    win::RegisterProgIds();
    ado::RegisterProgIds();
    script::RegisterProgIds();
    // The CDO and Redemption components are registered for this test's profile, so this has to
    // come after `store` has been taken from the copy.
    cdo::RegisterProgIds(store.profile);
    redemption::RegisterProgIds(store.profile);
  }
  void TearDown() override {
    Variant custom;
    // Runs even where a test has already disconnected, as the loops over several clients do, so a
    // second disconnection must do no harm. It comes before the client is released because the
    // connection still works with it.
    connect.OnDisconnection(outlook::kDisconnectHostShutdown, custom);
    client.reset();
    // The registry is shared by the whole process. Entries made for this test's profile would
    // otherwise outlive its stores and be met by the next test.
    ProgIdRegistry::Instance().Unregister("MAPI.Session");
    ProgIdRegistry::Instance().Unregister("MSExchange.ACLObject");
    ProgIdRegistry::Instance().Unregister("MSExchange.ACE");
    for (const auto& id : redemption::ProgIds()) ProgIdRegistry::Instance().Unregister(id);
  }

  // The client of that version with an explorer on the Inbox (or none),
  // the default folder set beside the Inbox, and the connection loaded.
  void StartClient(const std::string& version, bool withExplorer = true) {
    outlook::SessionOptions options;
    options.version = version;
    client = outlook::Session::Create(store.profile, options);
    // Tests that loop start several clients on the same stores. The set is moved out of `kept` the
    // first time, so a later call finds the root in place and must not take it again.
    if (!set.root) {
      folders::test::UseDefaultSetIn(*client, kept);
      set = std::move(kept.set);
    }
    if (withExplorer) {
      explorer = client->ExplorerList()->Add(outlook::DefaultFolder(*client, outlook::olFolderInbox));
      explorer->Display();
    }
    Variant custom;
    connect.OnConnection(Variant(ObjectPtr(client->App())), outlook::kConnectStartup, Variant::Nothing(), custom);
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_NE(connect.Session(), nullptr);
  }
  // The user's settings name the default set's root, as a finished setup
  // leaves them.
  void RememberRoot() { RememberRoot(set.root); }
  // The store's ID goes under two names, one for the client and one for CDO. Tests whose session
  // runs on a set in the public folders pass that set's root here in place of the fixture's.
  void RememberRoot(const mapi::FolderPtr& root) {
    const std::string storeId = mapi::ToHex(root->GetStore()->EntryId());
    shell::WriteSetting(shell::kStartupSection, shell::setting::kRootFolder, mapi::ToHex(root->EntryId()));
    shell::WriteSetting(shell::kStartupSection, shell::setting::kInfoStore, storeId);
    shell::WriteSetting(shell::kStartupSection, shell::setting::kCdoInfoStore, storeId);
  }
  // The client's own order at start-up: the add-ins are told the start-up
  // is complete, then (from 10 on) the MAPI logon is.
  void RunClientStartup() {
    Variant custom;
    connect.OnStartupComplete(custom);
    // Under version 9 there is no such event, so the start-up has to happen in OnStartupComplete.
    // From 10 on the hub appears only with this event.
    if (client->Major() >= 10) client->App()->Events().Raise("MAPILogonComplete");
  }
  // NotRun is also the answer when there is no hub. A test that means "the hub exists but did not
  // start" has to check the hub first.
  StartupOutcome Outcome() const { return connect.Hub() ? connect.Hub()->LastOutcome() : StartupOutcome::NotRun; }
  Variant Published() const {
    Args none;
    // A closed session withdraws the member altogether, so its presence is asked for before it is
    // read. Tests see Nothing in that case instead of an error.
    return client->App()->HasMember(kClientObjectName) ? client->App()->Get(kClientObjectName, none)
                                                           : Variant::Nothing();
  }
  runtime::SessionObjects& Objects() const { return connect.Session()->Objects(); }
  HubServices& Services() const { return connect.Session()->Hub(); }

  // The copies the test starts on; `store` and `set` are taken from them.
  folders::test::StoresWithDefaultSet kept;
  mapi::testing::StoreFixture store;
  outlook::SessionPtr client;
  folders::test::MadeFolderSet set;
  std::shared_ptr<outlook::Explorer> explorer;
  // Declared last and so destroyed first, before the client and the stores it was connected to.
  OL2000Connect connect;
};

// The major number is left as it is, the minor filled to two digits and the revision to four: 8,
// 1, 7 becomes "8.01.0007". Numbers already that wide pass unchanged, as in "10.12.3456".
TEST(StartupVersionText, PadsTheMinorNumberAndTheRevision) {
  EXPECT_EQ(StartupVersionText(8, 1, 7), "8.01.0007");
  EXPECT_EQ(StartupVersionText(10, 12, 3456), "10.12.3456");
  EXPECT_EQ(StartupVersionText(0, 1, 0), "0.01.0000");
}

// What a started hub session loaded: its held parameter values as text and
// the number of folders the published ClientObject knows.
struct HubLoaded {
  std::map<std::string, std::string> held;
  std::int32_t folders = 0;
};
HubLoaded WhatTheHubLoaded(OL2000Connect& connect, outlook::Session& client) {
  HubLoaded seen;
  for (const auto& held : connect.Session()->Hub().parts.loaded.held) {
    // Some held values may have no text form, and converting them raises. They get a fixed
    // placeholder, so the key still takes part in the comparison and a parameter missing on one
    // side is noticed.
    seen.held[held.first] = ValueOr([&] { return held.second.ToString(); }, std::string("(no text)"));
  }
  Args none;
  const Variant published = client.App()->Get(kClientObjectName, none);
  seen.folders = GetMember(CallMember(published, "GetFolders", {Variant(true)}), "Count").ToLong();
  return seen;
}

// The fixture's road (copies of what the program's kept first start left)
// against the road it replaced: the shipped set as a profile's first start
// meets it, that start made through the hub itself.
TEST_F(HubSessionTest, AStartOnTheKeptFirstStartLoadsWhatAFirstStartOnTheShippedSetLoads) {
  HubLoaded first;
  {
    // Declared before the client and the connection of this block, so the stores outlive both when
    // the block ends.
    folders::test::StoresWithDefaultSet shipped = folders::test::CopyOfStoresWithDefaultSet();
    // These take the place of the fixture's registrations, so CDO and Redemption log on to the
    // shipped stores for this first start. They are put back after the block.
    cdo::RegisterProgIds(shipped.store.profile);
    redemption::RegisterProgIds(shipped.store.profile);
    outlook::SessionOptions options;
    options.version = "11.0";
    outlook::SessionPtr firstClient = outlook::Session::Create(shipped.store.profile, options);
    folders::test::UseDefaultSetIn(*firstClient, shipped);
    auto firstExplorer = firstClient->ExplorerList()->Add(outlook::DefaultFolder(*firstClient, outlook::olFolderInbox));
    firstExplorer->Display();
    OL2000Connect firstConnect;
    Variant custom;
    firstConnect.OnConnection(Variant(ObjectPtr(firstClient->App())), outlook::kConnectStartup, Variant::Nothing(),
                              custom);
    ASSERT_NE(firstConnect.Session(), nullptr);
    // The settings belong to the user and not to a client. The fixture's own root is written over
    // this one before the second start.
    RememberRoot(shipped.set.root);
    firstConnect.OnStartupComplete(custom);
    firstClient->App()->Events().Raise("MAPILogonComplete");
    ASSERT_NE(firstConnect.Hub(), nullptr);
    ASSERT_EQ(firstConnect.Hub()->LastOutcome(), StartupOutcome::Started)
        << ::testing::PrintToString(env.User().BoxTexts());
    // Read while the first session is still connected; the disconnection that follows takes the
    // session and its loaded values away.
    first = WhatTheHubLoaded(firstConnect, *firstClient);
    firstConnect.OnDisconnection(outlook::kDisconnectHostShutdown, custom);
  }
  // The fixture's stores registered again for the start it makes.
  cdo::RegisterProgIds(store.profile);
  redemption::RegisterProgIds(store.profile);
  StartClient("11.0");
  RememberRoot();
  RunClientStartup();
  ASSERT_EQ(Outcome(), StartupOutcome::Started) << ::testing::PrintToString(env.User().BoxTexts());
  const HubLoaded later = WhatTheHubLoaded(connect, *client);
  // Two empty maps would be equal as well, so the first start must have loaded something for the
  // comparison to mean anything. The folder count is guarded in the same way.
  EXPECT_FALSE(first.held.empty());
  EXPECT_EQ(later.held, first.held);
  EXPECT_GT(later.folders, 0);
  EXPECT_EQ(later.folders, first.folders);
}

TEST_F(HubSessionTest, TheMapiLogonStartsTheSessionOverTheRememberedFolderSet) {
  StartClient("11.0");
  RememberRoot();
  Variant custom;
  // Sent by hand and not through RunClientStartup, so that the state between the two events can be
  // looked at.
  connect.OnStartupComplete(custom);
  EXPECT_EQ(connect.Hub(), nullptr) << "from version 10 on the start-up waits for the MAPI logon";
  client->App()->Events().Raise("MAPILogonComplete");
  ASSERT_NE(connect.Hub(), nullptr);
  EXPECT_EQ(Outcome(), StartupOutcome::Started) << ::testing::PrintToString(env.User().BoxTexts());
  // The message after << is evaluated only when the check fails. There is then at least one box,
  // so front() is not called on an empty list.
  EXPECT_TRUE(env.User().Boxes().empty()) << env.User().BoxTexts().front();

  EXPECT_TRUE(Objects().SessionStarted);
  EXPECT_TRUE(Objects().StartupComplete);
  EXPECT_NE(Objects().CDO, nullptr) << "clsCDO logged on";
  EXPECT_EQ(Services().parts.state.VersionText, AddinVersionText());
  clsQvFolders* folders = connect.Hub()->QvFolders();
  ASSERT_NE(folders, nullptr);
  // Compared by EntryID, because the session's folder object and the set's folder are different
  // objects for the same folder.
  EXPECT_EQ(GetMember(folders->QuorvelFolder(), "EntryID").ToString(), mapi::ToHex(set.root->EntryId()));
  Variant published = Published();
  ASSERT_TRUE(published.HoldsObject());
  EXPECT_EQ(GetMember(CallMember(published, "GetFolderByAlias", {Variant("Users")}), "EntryID").ToString(),
            mapi::ToHex(set.Folder("System\\Users")->EntryId()))
      << "the folder set is loaded";

  // For a hook to work both halves are needed: the object whose events are wanted must be held and
  // its sink connected. CloseQV has to undo them, which its own test checks.
  const HubState& hooks = connect.Hub()->State();
  EXPECT_TRUE(hooks.inspectors.HoldsObject() && hooks.inspectorsSink.Connected());
  EXPECT_TRUE(hooks.inboxItems.HoldsObject() && hooks.inboxSink.Connected());
  EXPECT_TRUE(hooks.hookedNameSpace.HoldsObject() && hooks.nameSpaceSink.Connected());
  EXPECT_TRUE(hooks.explorersSink.Connected());
  EXPECT_EQ(hooks.defaultExplorer.AsObject(), ObjectPtr(explorer));
  EXPECT_TRUE(GetMember(hooks.openItems, "Fields").HoldsObject()) << "the open-items ID recordset";
  // The test did not write this setting. The start leaves "Yes" behind, so the next start goes
  // ahead without a question.
  EXPECT_EQ(shell::ReadSetting(shell::kStartupSection, shell::setting::kRun), "Yes");
}

// Every language table of a folder (its .xml files but the folder-set
// choices), one text.
std::string HubLanguageTables(const std::filesystem::path& folder) {
  std::string all;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!test::StartedSessionTest::IsLanguageTable(entry.path())) continue;
    // Read as binary so that the comparison is of the exact bytes, with no line ends translated on
    // the way.
    std::ifstream in(entry.path(), std::ios::binary);
    all += std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return all;
}

TEST_F(HubSessionTest, TheHubsStartLearnsATextIntoItsOwnCopyOfTheKeptLanguageTables) {
  constexpr const char* kLearnt = "Quorvel hub text learnt by one test only";
  // Read before the client starts, so it can be held against the program folder before the start
  // and against the kept tables after it.
  const std::string kept = HubLanguageTables(test::StartedSessionTest::KeptLanguageTables());
  ASSERT_NE(kept.find("Quorvel"), std::string::npos) << "the kept tables hold no learnt text";
  EXPECT_EQ(HubLanguageTables(env.ProgramFolder()), kept) << "the test starts on a copy of them";
  StartClient("11.0");
  RememberRoot();
  RunClientStartup();
  ASSERT_EQ(Outcome(), StartupOutcome::Started);
  // A text without a translation comes back unchanged, and asking for it is what writes it into
  // the language tables. The sentence is one no table holds beforehand, so finding it later proves
  // it was learnt here.
  EXPECT_EQ(CallMember(Published(), "TranslateText", {Variant(kLearnt)}).ToString(), kLearnt);
  EXPECT_NE(HubLanguageTables(env.ProgramFolder()).find(kLearnt), std::string::npos)
      << "the session did not learn the text";
  // The kept tables serve the other tests of the program too. A session that wrote into them would
  // make results depend on the order in which tests run.
  EXPECT_EQ(HubLanguageTables(test::StartedSessionTest::KeptLanguageTables()), kept);
}

TEST_F(HubSessionTest, TheStartedSessionWrapsItsExplorerWindowsAndTheCloseLetsThemGo) {
  StartClient("11.0");
  RememberRoot();
  RunClientStartup();
  ASSERT_EQ(Outcome(), StartupOutcome::Started);
  Variant bars = GetMember(Variant(ObjectPtr(explorer)), "CommandBars");
  EXPECT_EQ(GetMember(CallMember(bars, "Item", {Variant("Quorvel")}), "Name").ToString(), "Quorvel")
      << "the starting window got the product toolbar";
  ExplorerWindowList& windows = connect.Session()->ExplorerWindows();
  ASSERT_NE(windows.Explorers(), nullptr) << "clsExplorers follows the windows opened later";
  // The window that was open before the session started is registered by the start-up itself. The
  // one opened below has to arrive through the explorers' events.
  EXPECT_EQ(GetMember(Services().parts.shell.ExplorerList, "Count").ToLong(), 1);

  auto later = client->ExplorerList()->Add(outlook::DefaultFolder(*client, outlook::olFolderTasks));
  later->Display();
  EXPECT_EQ(GetMember(Services().parts.shell.ExplorerList, "Count").ToLong(), 2) << "a later window is registered";

  // The close deletes the toolbar of the active window. The later window was displayed last, so
  // the first is brought back to the front, as `bars` belongs to it.
  CallMember(Variant(ObjectPtr(explorer)), "Activate", {});
  connect.Hub()->CloseQV();
  EXPECT_EQ(windows.Explorers(), nullptr) << "the close lets clsExplorers go";
  EXPECT_THROW(CallMember(bars, "Item", {Variant("Quorvel")}), AutomationError)
      << "the active window's product toolbar is deleted";
}

// Version 9 gets no logon event from RunClientStartup, so a started session here can only come
// from OnStartupComplete.
TEST_F(HubSessionTest, UnderVersion9TheStartupCompleteStartsTheSession) {
  StartClient("9.0");
  RememberRoot();
  RunClientStartup();
  EXPECT_EQ(Outcome(), StartupOutcome::Started) << ::testing::PrintToString(env.User().BoxTexts());
  EXPECT_TRUE(Objects().SessionStarted);
}

// The hub is there but had no window to start on. StartAttempted stays false, unlike after a
// refusal, so the chance to start is not used up.
TEST_F(HubSessionTest, WithoutAnExplorerWindowTheHubIsMadeButNothingStarts) {
  StartClient("11.0", false);
  RememberRoot();
  RunClientStartup();
  ASSERT_NE(connect.Hub(), nullptr);
  EXPECT_EQ(Outcome(), StartupOutcome::NotRun);
  EXPECT_FALSE(Objects().SessionStarted);
  EXPECT_FALSE(connect.Hub()->Startup().StartAttempted());
}

TEST_F(HubSessionTest, ALaterExplorerWindowStartsNothingMore) {
  StartClient("11.0");
  RememberRoot();
  RunClientStartup();
  ASSERT_EQ(Outcome(), StartupOutcome::Started);
  clsQvFolders* folders = connect.Hub()->QvFolders();
  auto second = client->ExplorerList()->Add(outlook::DefaultFolder(*client, outlook::olFolderContacts));
  second->Display();
  EXPECT_EQ(connect.Hub()->QvFolders(), folders) << "the session folder object is the same";
  // The second window gets an answer of its own, but LastOutcome keeps the result of the real
  // start, as the next check shows.
  EXPECT_EQ(connect.Hub()->NewExplorer(Variant(ObjectPtr(second))), StartupOutcome::AlreadyAttempted);
  EXPECT_EQ(Outcome(), StartupOutcome::Started);
}

// "Run" holds for one start: whatever it said, it reads "Yes" afterwards.
TEST_F(HubSessionTest, RunNoOrAPromptDeclinedLeavesTheClientWithoutTheProduct) {
  struct RunCase {
    const char* run;
    bool asked;
  };
  for (const RunCase& c : {RunCase{"No", false}, RunCase{"nO", false}, RunCase{"Prompt", true}}) {
    SCOPED_TRACE(c.run);
    StartClient("11.0");
    RememberRoot();
    // Written anew in each round, since the round before has left the setting at "Yes".
    shell::WriteSetting(shell::kStartupSection, shell::setting::kRun, c.run);
    if (c.asked) env.User().ExpectBox(kStartPrompt).WithTitle("Quorvel").Answer(win::BoxResult::No);
    // The boxes of earlier rounds stay in the list, so the check is on the growth and not on the
    // total.
    const std::size_t before = env.User().Boxes().size();
    RunClientStartup();
    EXPECT_EQ(Outcome(), StartupOutcome::Declined);
    EXPECT_EQ(env.User().Boxes().size(), before + (c.asked ? 1u : 0u));
    EXPECT_FALSE(Objects().SessionStarted);
    EXPECT_EQ(connect.Hub()->QvFolders(), nullptr);
    EXPECT_TRUE(connect.Hub()->Startup().StartAttempted()) << "not tried again in this process";
    EXPECT_EQ(shell::ReadSetting(shell::kStartupSection, shell::setting::kRun), "Yes");
    Variant custom;
    // The hub counts its one attempt as used. A new connection and client are needed before the
    // next row can start again.
    connect.OnDisconnection(outlook::kDisconnectHostShutdown, custom);
    client.reset();
    env.User().Verify();
  }
}

TEST_F(HubSessionTest, APromptAnsweredYesStarts) {
  StartClient("11.0");
  RememberRoot();
  // The lower-case spelling must ask just as "Prompt" does in the test before.
  shell::WriteSetting(shell::kStartupSection, shell::setting::kRun, "prompt");
  env.User().ExpectBox(kStartPrompt).Answer(win::BoxResult::Yes);
  RunClientStartup();
  EXPECT_EQ(Outcome(), StartupOutcome::Started);
  EXPECT_EQ(shell::ReadSetting(shell::kStartupSection, shell::setting::kRun), "Yes");
}

// Cancel stops the start-up itself and not just the logging. The setting goes back to "False" all
// the same, so the next start does not ask the question again.
TEST_F(HubSessionTest, TheLoggingQuestionCancelledEndsTheStartAndYesLogsTheSession) {
  StartClient("11.0");
  RememberRoot();
  shell::WriteSetting(shell::kStartupSection, shell::setting::kLogging, "True");
  env.User().ExpectBox(modQVL::kLoggingQuestion).WithTitle("Quorvel").Answer(win::BoxResult::Cancel);
  RunClientStartup();
  EXPECT_EQ(Outcome(), StartupOutcome::LoggingCancelled);
  EXPECT_FALSE(Objects().SessionStarted);
  EXPECT_EQ(shell::ReadSetting(shell::kStartupSection, shell::setting::kLogging), "False");
  EXPECT_FALSE(connect.Session()->Tracer().LoggingOn);
}

TEST_F(HubSessionTest, TheLoggingQuestionAnsweredYesLogsTheStartedSession) {
  StartClient("11.0");
  RememberRoot();
  shell::WriteSetting(shell::kStartupSection, shell::setting::kLogging, "True");
  env.User().ExpectBox(modQVL::kLoggingQuestion).Answer(win::BoxResult::Yes);
  RunClientStartup();
  EXPECT_EQ(Outcome(), StartupOutcome::Started);
  EXPECT_TRUE(connect.Session()->Tracer().LoggingOn);
  // The setting is an order for one start. This session goes on logging through its tracer while
  // the stored value is already off for the next.
  EXPECT_EQ(shell::ReadSetting(shell::kStartupSection, shell::setting::kLogging), "False");
}

// The parts of the road that are not built yet raise 91 naming what is
// missing; the start-up and the hub pass over each and the log names it,
// where they used to do nothing unseen. New Inbox mail waits for the mail
// timer, unlinked until it ticks.
TEST_F(HubSessionTest, ThePartsNotBuiltYetArePassedOverAndNamedInTheLog) {
  StartClient("11.0");
  RememberRoot();
  shell::WriteSetting(shell::kStartupSection, shell::setting::kLogging, "True");
  env.User().ExpectBox(modQVL::kLoggingQuestion).Answer(win::BoxResult::Yes);
  RunClientStartup();
  ASSERT_EQ(Outcome(), StartupOutcome::Started);
  // The checks below are mostly for texts that must not be in the log. They would hold trivially
  // if nothing were being logged.
  ASSERT_TRUE(connect.Session()->Tracer().LoggingOn);

  auto mail = client->App()->CreateItem(outlook::olMailItem);
  mail->SetField("Subject", std::string("Arrived"));
  mail->Save();
  // Moving the saved mail into the Inbox is what raises the ItemAdd event on the hub's Inbox hook.
  auto arrived = mail->Move(store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Inbox));
  ASSERT_TRUE(arrived);
  EXPECT_EQ(GetMember(GetMember(Variant(ObjectPtr(arrived)), "Links"), "Count").ToLong(), 0) << "left as it came";

  const std::string log = env.Folder().Read("program/Quorvel.log");
  // The contact synchronisation is built: the start-up passes nothing over
  // for it (the parameter does not ask for it here).
  EXPECT_EQ(log.find("SynchronizeContactsOnStartup passed over"), std::string::npos) << log;
  // New Inbox mail has its handler now: queued for the mail timer, without a
  // failure to pass over.
  EXPECT_EQ(log.find("Inbox ItemAdd passed over"), std::string::npos) << log;
  // Proves that the handler ran and wrote to the log; without it the missing "passed over" line
  // could simply mean that no event arrived.
  EXPECT_NE(log.find("oInboxItems_ItemAdd"), std::string::npos) << log;
}

// Each component the product needs is tried; a missing one gets its
// message and nothing starts.
TEST_F(HubSessionTest, AMissingComponentIsNamedAndNothingStarts) {
  struct MissingCase {
    const char* progId;
    const char* text;
  };
  for (const MissingCase& c : {MissingCase{"Scripting.FileSystemObject", "*Scrrun.dll*"},
                               MissingCase{"MAPI.Session", "*CDO.dll*"},
                               MissingCase{"ADODB.Recordset", "*ActiveX Data Objects*"}}) {
    SCOPED_TRACE(c.progId);
    StartClient("11.0");
    RememberRoot();
    // Boxes add up over the rounds, so the count is compared with the one before this start:
    // exactly one more.
    const std::size_t before = env.User().Boxes().size();
    {
      // A factory that returns null makes this one component impossible to create. The
      // registration lasts until the inner block closes, so the next round has the component back
      // and only its own is missing.
      ScopedProgId missing(c.progId, []() -> ObjectPtr { return nullptr; });
      env.User().ExpectBox(std::string(c.text) + kComponentRequired).WithTitle("Quorvel");
      RunClientStartup();
    }
    EXPECT_EQ(Outcome(), StartupOutcome::MissingComponent);
    EXPECT_EQ(env.User().Boxes().size(), before + 1) << "only the missing one is named";
    // Unlike a declined start, a missing component leaves the attempt open. The check on
    // components therefore comes before the start is marked as attempted.
    EXPECT_FALSE(connect.Hub()->Startup().StartAttempted()) << "a later window may try again";
    EXPECT_FALSE(Objects().SessionStarted);
    Variant custom;
    connect.OnDisconnection(outlook::kDisconnectHostShutdown, custom);
    client.reset();
    env.User().Verify();
  }
}

// Without a remembered root the setup wizard is shown; closed without a
// choice, the half-built session closes.
TEST_F(HubSessionTest, NoRootChosenClosesTheSession) {
  StartClient("11.0");
  // RememberRoot is left out on purpose, so the settings name no root folder.
  RunClientStartup();
  EXPECT_EQ(Outcome(), StartupOutcome::NotStarted);
  EXPECT_FALSE(Objects().SessionStarted);
  // The wizard is not a message box, and giving it up brings no message either.
  EXPECT_TRUE(env.User().Boxes().empty());
  EXPECT_FALSE(Published().HoldsObject()) << "the closed session withdrew ClientObject";
  // These were set up before the folders were asked for, so the failed start has to take them down
  // again: the published object, CDO, General, the explorers hook and the window list.
  EXPECT_EQ(Objects().CDO, nullptr) << "CDO logged off and released";
  EXPECT_EQ(Objects().General, nullptr);
  EXPECT_EQ(connect.Hub()->QvFolders(), nullptr);
  EXPECT_FALSE(connect.Hub()->State().explorersSink.Connected());
  EXPECT_FALSE(Services().parts.shell.ExplorerListExists());
}

// The root is remembered, so the start would succeed if it were not for the cancel. The outcome is
// the same as without a root, NotStarted, and what was published is withdrawn.
TEST_F(HubSessionTest, CancelInTheStatusWindowBeforeTheFoldersStartClosesTheSession) {
  StartClient("11.0");
  RememberRoot();
  // The first pump comes while clsCDO logs on, before the folders start.
  env.User().AtPump(1, [this] { Services().parts.statusModule.bCancelProcess = true; });
  RunClientStartup();
  EXPECT_EQ(Outcome(), StartupOutcome::NotStarted);
  EXPECT_FALSE(Objects().SessionStarted);
  EXPECT_EQ(connect.Hub()->QvFolders(), nullptr) << "the folders never started";
  EXPECT_FALSE(Published().HoldsObject());
}

TEST_F(HubSessionTest, QuitDropsTheHubAndUnderVersion10AsksTheClientToQuit) {
  for (const char* version : {"10.0", "11.0"}) {
    SCOPED_TRACE(version);
    StartClient(version);
    RememberRoot();
    // A client process is put in the list so that there is one that could be ended. The checks
    // below then show that quitting leaves it alone.
    const std::int32_t process = env.Processes().Start("C:\\Program Files\\Office\\OUTLOOK.EXE");
    RunClientStartup();
    ASSERT_EQ(Outcome(), StartupOutcome::Started);
    client->Quit();
    EXPECT_EQ(connect.Hub(), nullptr) << "the hub went with the client";
    EXPECT_NE(connect.Session(), nullptr) << "the session stays until disconnection";
    // The Quit call of the test itself is not counted: version 11 shows 0 requests. The 1 under
    // version 10 is the hub's own request to the client.
    EXPECT_EQ(client->QuitRequests(), std::string(version) == "10.0" ? 1 : 0);
    EXPECT_TRUE(env.Processes().EndRequests().empty()) << "no process is ended";
    EXPECT_TRUE(env.Processes().Find(process).has_value());
    Variant custom;
    // Quit dropped the hub but not the session, which goes with the disconnection. The next
    // version then starts on a clean connection.
    connect.OnDisconnection(outlook::kDisconnectHostShutdown, custom);
    client.reset();
  }
}

// A contact of the mailbox's Contacts folder, saved, shown in a window;
// changed afterwards when `unsaved`.
Variant HubOpenContact(outlook::Session& client, const std::string& name, bool unsaved) {
  Variant folder = CallMember(Variant(ObjectPtr(client.Namespace())), "GetDefaultFolder",
                              {Variant::Long(outlook::olFolderContacts)});
  Variant item = CallMember(GetMember(folder, "Items"), "Add");
  LetMember(item, "FullName", Variant(name));
  CallMember(item, "Save");
  CallMember(item, "Display");
  // Changed after the Save and after the window opened, so the window holds an edit the store does
  // not have. That is what makes closing it ask the user.
  if (unsaved) LetMember(item, "JobTitle", Variant("Changed"));
  return item;
}

TEST_F(HubSessionTest, CloseQVReleasesTheSessionAndAsksForUnsavedItemWindows) {
  StartClient("11.0");
  RememberRoot();
  RunClientStartup();
  ASSERT_EQ(Outcome(), StartupOutcome::Started);
  Variant bars = GetMember(Variant(ObjectPtr(explorer)), "CommandBars");
  ASSERT_EQ(GetMember(CallMember(bars, "Item", {Variant("Quorvel")}), "Name").ToString(), "Quorvel")
      << "the start-up built the product toolbar";
  // Counted before the extra bar is added. With n bars now, there are n + 1 after the Add and n
  // again once the close has deleted \"Quorvel\", so the later comparison expects this same
  // number.
  const long barsBefore = GetMember(bars, "Count").ToLong();
  CallMember(bars, "Add", {Variant("Quorvel Other")});
  // Of the three windows this one alone has unsaved changes, so a single question is expected and
  // the other two have to close without one.
  Variant kept = HubOpenContact(*client, "Ann Unsaved", true);
  HubOpenContact(*client, "Bob Saved", false);
  HubOpenContact(*client, "Cy Saved", false);
  ASSERT_EQ(client->InspectorList()->Count(), 3);
  // Switched on by hand, since this start had no logging. Otherwise the check that the close turns
  // it off would pass without the close doing anything.
  connect.Session()->Tracer().LoggingOn = true;

  env.User().ExpectBox("Do you want to save changes?").Answer(win::BoxResult::No);
  connect.Hub()->CloseQV();

  EXPECT_EQ(client->InspectorList()->Count(), 0) << "every item window closed";
  EXPECT_EQ(env.User().Boxes().size(), 1u) << "only the window with changes asked";
  EXPECT_NE(GetMember(kept, "JobTitle").ToString(), "Changed") << "the answer No discarded the change";
  EXPECT_EQ(GetMember(bars, "Count").ToLong(), barsBefore) << "only the bar \"Quorvel\" is deleted";
  EXPECT_EQ(GetMember(CallMember(bars, "Item", {Variant("Quorvel Other")}), "Name").ToString(), "Quorvel Other");
  // The lookup raises once the bar is gone. The neighbour \"Quorvel Other\" is still found, so the
  // bar is chosen by its full name and not by how the name begins.
  EXPECT_THROW(CallMember(bars, "Item", {Variant("Quorvel")}), AutomationError);
  EXPECT_FALSE(connect.Session()->Tracer().LoggingOn);
  EXPECT_FALSE(Published().HoldsObject());
  EXPECT_EQ(Objects().CDO, nullptr);
  EXPECT_EQ(Objects().General, nullptr);
  EXPECT_EQ(connect.Hub()->QvFolders(), nullptr);
  const HubState& hooks = connect.Hub()->State();
  EXPECT_FALSE(hooks.inspectorsSink.Connected());
  EXPECT_FALSE(hooks.inboxSink.Connected());
  EXPECT_FALSE(hooks.nameSpaceSink.Connected());
  EXPECT_FALSE(hooks.explorersSink.Connected());
  EXPECT_FALSE(hooks.nameSpace.HoldsObject());
  EXPECT_FALSE(Services().parts.shell.ExplorerListExists());
  EXPECT_FALSE(Services().parts.status.Loaded());
  // SessionStarted says that a start once succeeded, not that a session is running now. To tell
  // whether one is open, look at the published object or at QvFolders.
  EXPECT_TRUE(Objects().SessionStarted) << "the flags keep their values";
  EXPECT_TRUE(connect.Hub()->Startup().StartAttempted());
  EXPECT_EQ(connect.Hub()->NewExplorer(Variant(ObjectPtr(explorer))), StartupOutcome::AlreadyAttempted)
      << "a closed session is not started again";
}

TEST_F(HubSessionTest, CloseQVKeepsAnItemWindowTheUserKeeps) {
  StartClient("11.0");
  RememberRoot();
  RunClientStartup();
  ASSERT_EQ(Outcome(), StartupOutcome::Started);
  Variant kept = HubOpenContact(*client, "Dee Unsaved", true);
  // Cancel stops that one window from closing, but not the closing of the session: ClientObject is
  // withdrawn all the same.
  env.User().ExpectBox("Do you want to save changes?").Answer(win::BoxResult::Cancel);
  connect.Hub()->CloseQV();
  EXPECT_EQ(client->InspectorList()->Count(), 1) << "Cancel keeps the window and what was typed";
  EXPECT_EQ(GetMember(kept, "JobTitle").ToString(), "Changed");
  EXPECT_FALSE(Published().HoldsObject());
}

// A second folder set beside the first: an item of it offers to switch.
class HubSwitchTest : public HubSessionTest {
 protected:
  void SetUp() override {
    HubSessionTest::SetUp();
    StartClient("11.0");
    RememberRoot();
    // In the public folders: a mailbox folder outside the session's set
    // belongs to no set.
    other = folders::test::MakeDefaultFolderSet(*client, store.root->Parent(), "Quorvel Copy");
    RunClientStartup();
    ASSERT_EQ(Outcome(), StartupOutcome::Started);
  }
  // A saved item of a folder of the given set.
  Variant ItemOf(const folders::test::MadeFolderSet& of, const std::string& path, const std::string& subject) {
    auto message = mapi::testing::AddMessage(*of.Folder(path), subject, "IPM.Note");
    return Variant(client->WrapMessage(message));
  }
  // Asked afresh on each call, so a test sees at once whether a switch has changed the session's
  // root. It needs a started session, which SetUp guarantees.
  std::string RootId() const { return GetMember(connect.Hub()->QvFolders()->QuorvelFolder(), "EntryID").ToString(); }

  folders::test::MadeFolderSet other;
};

TEST_F(HubSwitchTest, AnItemOfTheSessionsSetOrOfNoSetOpensWithoutAQuestion) {
  bool called = false;
  EXPECT_TRUE(connect.Hub()->ValidQuorvelSession(ItemOf(set, "System\\Users", "Own"), true, called));
  // The last argument is an output: it starts as false and the call must set it.
  EXPECT_TRUE(called);
  Variant inbox = Variant(client->WrapMessage(mapi::testing::AddMessage(
      *store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Inbox), "Mail", "IPM.Note")));
  // The Inbox belongs to no folder set, so there is nothing to switch to and the item opens as it
  // would without the product.
  EXPECT_TRUE(connect.Hub()->ValidQuorvelSession(inbox, true, called));
  EXPECT_TRUE(env.User().Boxes().empty());
  EXPECT_EQ(RootId(), mapi::ToHex(set.root->EntryId()));
}

TEST_F(HubSwitchTest, AnItemOfAnotherSetSwitchesTheSessionWhenTheUserAgrees) {
  // The user browses the other set (its folder enables the switch button)
  // and opens one of its items; the item's window is then the one in use
  // (its wrapper lowers the flag the explorer window's wrapper raised).
  LetMember(Variant(ObjectPtr(explorer)), "CurrentFolder",
            Variant(ObjectPtr(client->WrapFolder(other.Folder("System\\Users")))));
  // Browsing to the other set's folder has raised this flag through the explorer's wrapper. It is
  // lowered here in place of the item window's wrapper, since no item window is opened in this
  // test.
  shell::GeneralOf(Objects())->ActivateFromFolder = false;
  Variant item = ItemOf(other, "System\\Users", "Theirs");
  env.User().ExpectBox("The item you are opening is a member of *\\\\Quorvel Copy! You are currently working on "
                       "*\\\\Quorvel. Do you want to switch to the new session of Quorvel now?")
      .WithTitle("Quorvel")
      .Answer(win::BoxResult::No);
  bool called = false;
  EXPECT_FALSE(connect.Hub()->ValidQuorvelSession(item, true, called)) << "declined: the item window closes";
  EXPECT_EQ(RootId(), mapi::ToHex(set.root->EntryId())) << "nothing switched";
  // Settles the expected No box before the next one is set, so the two questions cannot be
  // mistaken for each other.
  env.User().Verify();

  env.User().ExpectBox("The item you are opening is a member of*").Answer(win::BoxResult::Yes);
  EXPECT_TRUE(connect.Hub()->ValidQuorvelSession(item, true, called));
  // A switch has to reach several places, and the checks follow them: the hub's folder object,
  // General, the setting for the next start, and the folders behind the published object.
  EXPECT_EQ(RootId(), mapi::ToHex(other.root->EntryId())) << "the session runs on the other set";
  EXPECT_EQ(GetMember(shell::GeneralOf(Objects())->QuorvelFolder(), "EntryID").ToString(),
            mapi::ToHex(other.root->EntryId()));
  EXPECT_EQ(shell::ReadSetting(shell::kStartupSection, shell::setting::kRootFolder), mapi::ToHex(other.root->EntryId()))
      << "the next start opens it";
  // A target left standing would still name a switch that has already been made.
  EXPECT_FALSE(connect.Hub()->QvFolders()->Switch2QvFolder().HoldsObject()) << "the switch target is cleared";
  EXPECT_FALSE(Services().parts.status.Loaded());
  EXPECT_EQ(GetMember(CallMember(Published(), "GetFolderByAlias", {Variant("Users")}), "EntryID").ToString(),
            mapi::ToHex(other.Folder("System\\Users")->EntryId()))
      << "the other set's folders are loaded";
}

// The hub answers the folder Properties dialog with the product's page for
// a folder of its own set in the public folders.
TEST_F(HubSessionTest, TheFolderPropertiesOfTheSessionsPublicSetGetTheProductsPage) {
  std::vector<Args> inits;
  auto component = runtime::test::FakeObject::Make("Quorvel");
  // The component is a fake that keeps the arguments of each InitPage call, so the test can tell
  // both how often it was called and what it was given.
  component->WithGetter("InitPage", [&inits](Args& a) {
    inits.push_back(a);
    return Variant();
  });
  // Registered before the start-up, which decides whether the page is available, and kept to the
  // end of the test because the page is made later, when the dialog is shown.
  ScopedProgId pageComponent(kPageComponentProgId, [component] { return ObjectPtr(component); });
  StartClient("11.0");
  folders::test::MadeFolderSet shared = folders::test::MakeDefaultFolderSet(*client, store.root->Parent(), "Shared");
  // Names the public set as the session's root. The fixture's own set in the mailbox then serves
  // as the foreign one in the last check.
  RememberRoot(shared.root);
  RunClientStartup();
  ASSERT_EQ(Outcome(), StartupOutcome::Started) << ::testing::PrintToString(env.User().BoxTexts());
  EXPECT_TRUE(connect.Hub()->Startup().PropertyPageAvailable());

  auto pages = client->Namespace()->ShowFolderProperties(shared.Folder("System\\Users"));
  ASSERT_EQ(pages->Pages().size(), 1u);
  EXPECT_EQ(pages->Pages()[0].page.ToString(), kPropertyPageProgId);
  EXPECT_EQ(pages->Pages()[0].title, kPropertyPageTitle);
  // One dialog, one page, one InitPage call. The size is asserted first because the next line
  // reads the first entry.
  ASSERT_EQ(inits.size(), 1u);
  EXPECT_EQ(inits[0][0].AsObject(), Published().AsObject()) << "the component gets the session's ClientObject";

  EXPECT_TRUE(client->Namespace()->ShowFolderProperties(set.Folder("System\\Users"))->Pages().empty())
      << "a folder of another set gets no page";
}

// New item windows of the running session go through the routing.
class HubRoutingTest : public HubSessionTest {
 protected:
  void SetUp() override {
    HubSessionTest::SetUp();
    StartClient("11.0");
    RememberRoot();
    RunClientStartup();
    ASSERT_EQ(Outcome(), StartupOutcome::Started);
  }
  Variant Saved(const mapi::FolderPtr& folder, const std::string& subject, const std::string& messageClass) {
    return Variant(client->WrapMessage(mapi::testing::AddMessage(*folder, subject, messageClass)));
  }
  // Wrappers of open item windows are kept under the item's EntryID, so a test can find the one
  // that belongs to an item it displayed.
  Collection& OpenWrappers() const { return Services().parts.inspectors.OpenWrappers(); }
};

TEST_F(HubRoutingTest, AnItemWindowOfTheFolderSetIsHandedToTheWrapperOfItsKind) {
  Variant item = Saved(set.Folder("Contacts"), "Ann Routed", "IPM.Contact");
  // Display raises the new-inspector event, and the routing makes the wrapper during this call.
  // The checks can follow without waiting for anything.
  CallMember(item, "Display");
  EXPECT_TRUE(env.User().Boxes().empty()) << env.User().BoxTexts().front();
  const std::string id = GetMember(item, "EntryID").ToString();
  ASSERT_TRUE(OpenWrappers().Contains(id));
  const Variant wrapper = OpenWrappers().Item(Variant(id));
  EXPECT_EQ(TypeNameOf(wrapper), "clsContactItem");
  EXPECT_EQ(GetMember(wrapper, "Alias").ToString(), "Contacts");
  EXPECT_EQ(GetMember(wrapper, "ItemID").ToString(), id);
  // The wrapper holds the very item that was displayed and not a second copy opened by its ID.
  EXPECT_EQ(GetMember(wrapper, "GetClassItem").AsObject(), item.AsObject());
  EXPECT_EQ(client->InspectorList()->Count(), 1) << "its window shows";
}

TEST_F(HubRoutingTest, AMailOutsideTheSetIsWrappedAsMail) {
  Variant mail = Saved(store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Inbox), "Hello", "IPM.Note");
  CallMember(mail, "Display");
  const std::string id = GetMember(mail, "EntryID").ToString();
  ASSERT_TRUE(OpenWrappers().Contains(id));
  // The Inbox is no folder of the set, so the kind of wrapper follows from the item being a mail
  // and not from a folder's class.
  EXPECT_EQ(TypeNameOf(OpenWrappers().Item(Variant(id))), "clsMailItem");
}

TEST_F(HubRoutingTest, ANewAppointmentMadeFromSelectedContactsLinksThemAndTakesThemAsRecipients) {
  auto contactOf = [this](const std::string& name, const std::string& address) {
    Variant contact = Saved(set.Folder("Contacts"), name, "IPM.Contact");
    LetMember(contact, "FullName", Variant(name));
    LetMember(contact, "Email1Address", Variant(address));
    CallMember(contact, "Save");
    return contact;
  };
  Variant ann = contactOf("Ann Linked", "ann@example.com");
  Variant bob = contactOf("Bob Linked", "bob@example.com");
  // Stands in the Contacts folder but is no contact, so the folder alone cannot be what makes a
  // selected item a link.
  Variant note = Saved(set.Folder("Contacts"), "A note", "IPM.Note");
  auto itemOf = [](const Variant& v) { return std::dynamic_pointer_cast<outlook::Item>(v.AsObject()); };
  // The note is put between the contacts. If it were taken along, it would be the second of three;
  // skipped, it leaves Ann first and Bob second, which is the order the checks expect.
  explorer->Select({itemOf(ann), itemOf(note), itemOf(bob)});

  // The user's own Calendar: an appointment of the system's folder is a
  // public copy, which links nothing of its own.
  Variant appointment =
      CallMember(Variant(ObjectPtr(client->App())), "CreateItem", {Variant::Long(outlook::olAppointmentItem)});
  LetMember(appointment, "Body", Variant("Full Name: Ann Linked; Full Name: Bob Linked"));
  CallMember(appointment, "Display");

  // The message is evaluated on failure only, when the list holds at least one box to show.
  EXPECT_TRUE(env.User().Boxes().empty()) << env.User().BoxTexts().front();
  Variant recipients = GetMember(appointment, "Recipients");
  ASSERT_EQ(GetMember(recipients, "Count").ToLong(), 2);
  EXPECT_EQ(GetMember(CallMember(recipients, "Item", {Variant::Long(1)}), "Address").ToString(), "ann@example.com");
  EXPECT_EQ(GetMember(CallMember(recipients, "Item", {Variant::Long(2)}), "Address").ToString(), "bob@example.com");
  Variant links = GetMember(appointment, "Links");
  ASSERT_EQ(GetMember(links, "Count").ToLong(), 2) << "each contact, not the note";
  EXPECT_EQ(GetMember(GetMember(CallMember(links, "Item", {Variant::Long(1)}), "Item"), "EntryID").ToString(),
            GetMember(ann, "EntryID").ToString());
  EXPECT_EQ(client->InspectorList()->Count(), 1) << "its window shows";
}

TEST_F(HubRoutingTest, AnEditedContactsSaveWritesItsChangesAsOneHistoryItem) {
  // Switched on in the running session, so the parameter is looked at when changes are made and
  // not just at start-up.
  Services().parts.loaded.held["Log Field Changes"] = Variant(true);
  Variant history = Variant(ObjectPtr(client->WrapFolder(set.Folder("System\\Field Changes"))));
  // The folder may already hold items, so the test looks for one more than before.
  const long before = GetMember(GetMember(history, "Items"), "Count").ToLong();
  Variant contact = Saved(set.Folder("Contacts"), "Ann History", "IPM.Contact");
  CallMember(contact, "Display");
  const std::string id = GetMember(contact, "EntryID").ToString();
  ASSERT_TRUE(OpenWrappers().Contains(id));
  const Variant wrapper = OpenWrappers().Item(Variant(id));

  LetMember(contact, "JobTitle", Variant("Buyer"));
  LetMember(contact, "CompanyName", Variant("Archer Ltd"));
  // The changes are gathered in the wrapper while the user edits, here JobTitle and CompanyName.
  // The save then writes the two as a single history item and empties the list.
  ASSERT_EQ(GetMember(GetMember(wrapper, "FieldChanges"), "Count").ToLong(), 2);
  CallMember(contact, "Save");

  EXPECT_TRUE(env.User().Boxes().empty()) << env.User().BoxTexts().front();
  EXPECT_EQ(GetMember(GetMember(history, "Items"), "Count").ToLong(), before + 1) << "one history item for the save";
  EXPECT_EQ(GetMember(GetMember(wrapper, "FieldChanges"), "Count").ToLong(), 0) << "written, nothing pending";
}

TEST_F(HubRoutingTest, RemovingTheLinksOfTwoRowsIsRefusedAndLaterWindowsStillOpen) {
  mapi::FolderPtr contacts = set.Folder("Contacts");
  auto ann = client->WrapMessage(mapi::testing::AddMessage(*contacts, "Ann Row", "IPM.Contact"));
  auto bob = client->WrapMessage(mapi::testing::AddMessage(*contacts, "Bob Row", "IPM.Contact"));
  auto rows = std::make_shared<outlook::ViewControl>("ovcRows", client);
  rows->SetFolder(outlook::PathOf(*contacts));
  rows->Select({ann, bob});
  // The command is recognised by the button's Tag. General holds the last button pressed, so the
  // fake is set there as if the user had clicked \"Remove Link\".
  auto button = runtime::test::FakeObject::Make("CommandBarButton");
  button->With("Tag", Variant("Remove Link"));
  Args none;
  Target(runtime::ObjectOf(Objects().General)).Set("CommandBarCtrl", none, Variant(std::static_pointer_cast<Object>(button)));
  HubSessionParts& p = Services().parts;
  // Built from the session's own parts, so the refusal acts on the same activity mode and boxes
  // that the routing of later windows sees.
  inspectors::ViewControlCapture capture{{p.tracer, p.objects, p.state, p.boxes}};

  env.User().ExpectBox(inspectors::kOneItemAtATimeText);
  // Two rows are selected but the command takes one item at a time. The user gets the message and
  // the result is an empty text.
  EXPECT_EQ(capture.OpenAndCapture(Variant(std::static_pointer_cast<Object>(rows)), "Contacts", false), "");
  EXPECT_EQ(client->InspectorList()->Count(), 0) << "both windows closed at once";
  // The mode set for the capture must be gone after the refusal too. The next window the user
  // opens would otherwise still be treated as part of it, which the last check tries out.
  EXPECT_EQ(p.state.ActivityState.Text(), "");

  Variant later = Saved(contacts, "Cy Later", "IPM.Contact");
  CallMember(later, "Display");
  EXPECT_EQ(client->InspectorList()->Count(), 1) << "the next window the user opens shows";
}

// A folder set in the public folders is the session's: a folder of it that
// has no folder class is reported.
class HubPublicRoutingTest : public HubSessionTest {
 protected:
  void SetUp() override {
    HubSessionTest::SetUp();
    StartClient("11.0");
    // Made before the start-up and named as the root, so the session loads this set and not the
    // mailbox one that the fixture brings along.
    publicSet = folders::test::MakeDefaultFolderSet(*client, store.root->Parent(), "Quorvel Public");
    RememberRoot(publicSet.root);
    RunClientStartup();
    ASSERT_EQ(Outcome(), StartupOutcome::Started);
  }
  folders::test::MadeFolderSet publicSet;
};

TEST_F(HubPublicRoutingTest, AFolderOfTheSetThatIsNotSetUpIsReportedAndItsWindowCloses) {
  // Created after the session has started, as a plain subfolder of the set's Contacts. It lies
  // inside the set but has had no set-up, which is the case to be reported.
  mapi::FolderPtr unset = publicSet.Folder("Contacts")->CreateSubfolder("Unset Folder");
  Variant mail = Variant(client->WrapMessage(mapi::testing::AddMessage(*unset, "Lost", "IPM.Note")));
  env.User()
      .ExpectBox("This folder has not been setup for use by Quorvel! Please contact your System Administrator.")
      .WithTitle("Quorvel");
  // The message comes during this call and the opening is cancelled in it, so no window is left
  // when it returns.
  CallMember(mail, "Display");
  EXPECT_EQ(client->InspectorList()->Count(), 0) << "the wrapper cancelled the opening";
}

}  // namespace
}  // namespace qv::session
