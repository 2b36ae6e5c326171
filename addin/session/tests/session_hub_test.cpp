// The connection and the session hub over the real session: a client with
// the shipped default folder set in the user's mailbox, the connection
// loaded as the client loads it, and the start-up run to each of its ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "addin/folders/test_support/default_folder_set.h"
#include "addin/runtime/session_objects.h"
#include "addin/session/cls_qv_folders.h"
#include "addin/session/hub_services.h"
#include "addin/session/ol2000_connect.h"
#include "addin/session/session_hub.h"
#include "addin/session/session_startup_parts.h"
#include "addin/shell/user_settings.h"
#include "platform/ado/progids.h"
#include "platform/automation/progid.h"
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
#include "platform/outlook/session.h"
#include "platform/redemption/redemption.h"
#include "platform/script/script_control.h"
#include "platform/windows/progids.h"
#include "testing/test_environment.h"

namespace qv::session {
namespace {

class HubSessionTest : public qv::testing::EnvironmentTest {
 protected:
  void SetUp() override {
    store = mapi::testing::StoreBuilder().Build();
    // The components the program registers at its start.
    win::RegisterProgIds();
    ado::RegisterProgIds();
    script::RegisterProgIds();
    cdo::RegisterProgIds(store.profile);
    redemption::RegisterProgIds(store.profile);
  }
  void TearDown() override {
    Variant custom;
    connect.OnDisconnection(outlook::kDisconnectHostShutdown, custom);
    client.reset();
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
    mapi::FolderPtr top = store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Inbox)->Parent();
    set = folders::test::MakeDefaultFolderSet(*client, top);
    if (withExplorer) {
      explorer = client->ExplorerList()->Add(outlook::DefaultFolder(*client, outlook::olFolderInbox));
      explorer->Display();
    }
    Variant custom;
    connect.OnConnection(Variant(ObjectPtr(client->App())), outlook::kConnectStartup, Variant::Nothing(), custom);
    ASSERT_NE(connect.Session(), nullptr);
  }
  // The user's settings name the default set's root, as a finished setup
  // leaves them.
  void RememberRoot() {
    const std::string storeId = mapi::ToHex(set.root->GetStore()->EntryId());
    shell::WriteSetting(shell::kStartupSection, shell::setting::kRootFolder, mapi::ToHex(set.root->EntryId()));
    shell::WriteSetting(shell::kStartupSection, shell::setting::kInfoStore, storeId);
    shell::WriteSetting(shell::kStartupSection, shell::setting::kCdoInfoStore, storeId);
  }
  // The client's own order at start-up: the add-ins are told the start-up
  // is complete, then (from 10 on) the MAPI logon is.
  void RunClientStartup() {
    Variant custom;
    connect.OnStartupComplete(custom);
    if (client->Major() >= 10) client->App()->Events().Raise("MAPILogonComplete");
  }
  StartupOutcome Outcome() const { return connect.Hub() ? connect.Hub()->LastOutcome() : StartupOutcome::NotRun; }
  Variant Published() const {
    Args none;
    return client->App()->HasMember(kClientObjectName) ? client->App()->Get(kClientObjectName, none)
                                                           : Variant::Nothing();
  }
  runtime::SessionObjects& Objects() const { return connect.Session()->Objects(); }
  HubServices& Services() const { return connect.Session()->Hub(); }

  mapi::testing::StoreFixture store;
  outlook::SessionPtr client;
  folders::test::MadeFolderSet set;
  std::shared_ptr<outlook::Explorer> explorer;
  OL2000Connect connect;
};

TEST(StartupVersionText, PadsTheMinorNumberAndTheRevision) {
  EXPECT_EQ(StartupVersionText(8, 1, 7), "8.01.0007");
  EXPECT_EQ(StartupVersionText(10, 12, 3456), "10.12.3456");
  EXPECT_EQ(StartupVersionText(0, 1, 0), "0.01.0000");
}

TEST_F(HubSessionTest, TheMapiLogonStartsTheSessionOverTheRememberedFolderSet) {
  StartClient("11.0");
  RememberRoot();
  Variant custom;
  connect.OnStartupComplete(custom);
  EXPECT_EQ(connect.Hub(), nullptr) << "from version 10 on the start-up waits for the MAPI logon";
  client->App()->Events().Raise("MAPILogonComplete");
  ASSERT_NE(connect.Hub(), nullptr);
  EXPECT_EQ(Outcome(), StartupOutcome::Started) << ::testing::PrintToString(env.User().BoxTexts());
  EXPECT_TRUE(env.User().Boxes().empty()) << env.User().BoxTexts().front();

  EXPECT_TRUE(Objects().SessionStarted);
  EXPECT_TRUE(Objects().StartupComplete);
  EXPECT_EQ(connect.Session()->Objects().CDO.IsObject(), true) << "clsCDO logged on";
  EXPECT_EQ(Services().parts.state.VersionText, AddinVersionText());
  clsQvFolders* folders = connect.Hub()->QvFolders();
  ASSERT_NE(folders, nullptr);
  EXPECT_EQ(GetMember(folders->QuorvelFolder(), "EntryID").ToString(), mapi::ToHex(set.root->EntryId()));
  Variant published = Published();
  ASSERT_TRUE(published.IsObject());
  EXPECT_EQ(GetMember(CallMember(published, "GetFolderByAlias", {Variant("Users")}), "EntryID").ToString(),
            mapi::ToHex(set.Folder("System\\Users")->EntryId()))
      << "the folder set is loaded";

  const HubState& hooks = connect.Hub()->State();
  EXPECT_TRUE(hooks.inspectors.IsObject() && hooks.inspectorsSink.Connected());
  EXPECT_TRUE(hooks.inboxItems.IsObject() && hooks.inboxSink.Connected());
  EXPECT_TRUE(hooks.hookedNameSpace.IsObject() && hooks.nameSpaceSink.Connected());
  EXPECT_TRUE(hooks.explorersSink.Connected());
  EXPECT_EQ(hooks.defaultExplorer.AsObject(), ObjectPtr(explorer));
  EXPECT_TRUE(GetMember(hooks.openItems, "Fields").IsObject()) << "the open-items ID recordset";
  EXPECT_EQ(shell::ReadSetting(shell::kStartupSection, shell::setting::kRun), "Yes");
}

TEST_F(HubSessionTest, UnderVersion9TheStartupCompleteStartsTheSession) {
  StartClient("9.0");
  RememberRoot();
  RunClientStartup();
  EXPECT_EQ(Outcome(), StartupOutcome::Started) << ::testing::PrintToString(env.User().BoxTexts());
  EXPECT_TRUE(Objects().SessionStarted);
}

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
  EXPECT_EQ(connect.Hub()->NewExplorer(Variant(ObjectPtr(second))), StartupOutcome::AlreadyAttempted);
  EXPECT_EQ(Outcome(), StartupOutcome::Started);
}

}  // namespace
}  // namespace qv::session
