// The session's start when the client asks to end or logs on again meanwhile:
// the hub that starts the session is never destroyed under its own running
// start, and the old client's start at OnStartupComplete is not made again
// by a later logon event.
#include <gtest/gtest.h>

#include "addin/session/tests/started_session_fixture.h"

#include <fstream>

#include "addin/parameters/script_runner.h"
#include "platform/automation/object.h"

namespace qv::session {
namespace {

class OldClientStartSessionTest : public test::StartedSessionTest {
 protected:
  void SetUp() override {
    clientOptions.version = "9.0";
    StartedSessionTest::SetUp();
  }
};

// The fixture starts the session at OnStartupComplete (as the 2000 client
// does) and raises MAPILogonComplete after it (as later clients do): the
// second must neither build a second hub over the first nor, through the
// old client's window wrappers let go by a second start, quit the client
// in the middle of that start.
TEST_F(OldClientStartSessionTest, ALaterLogonEventKeepsTheSessionStartedAtStartupComplete) {
  ASSERT_EQ(GetMember(client->App(), "Version").ToString(), "9.0");
  SessionHub* started = connect.Hub();
  ASSERT_NE(started, nullptr);
  client->App()->Events().Raise("MAPILogonComplete");
  EXPECT_EQ(connect.Hub(), started);
  EXPECT_EQ(connect.Hub()->LastOutcome(), StartupOutcome::Started);
  EXPECT_EQ(CallMember(clientObject, "GetFolderByAlias", {Variant("Contacts")}).HoldsObject(), true);
}

class QuitDuringStartSessionTest : public test::StartedSessionTest {
 protected:
  void SetUp() override { BuildClient(); }
};

// A start-up script that ends the client: the quit drops the hub while the
// hub is starting the session; the start finishes on it and only then is it
// destroyed.
TEST_F(QuitDuringStartSessionTest, AQuitRaisedByTheStartupScriptDropsTheHubOnlyAfterItsStart) {
  std::ofstream(env.ProgramFolder() / scripts::kStartupScript)
      << "Sub Main(Item, ClientObject, Application, CDOSession, ProgramFolder)\r\n"
         "  Application.Quit\r\n"
         "End Sub\r\n";
  Variant custom;
  connect.OnConnection(Variant(ObjectPtr(client->App())), outlook::kConnectStartup, Variant::Nothing(), custom);
  const std::string storeId = mapi::ToHex(set.root->GetStore()->EntryId());
  shell::WriteSetting(shell::kStartupSection, shell::setting::kRootFolder, mapi::ToHex(set.root->EntryId()));
  shell::WriteSetting(shell::kStartupSection, shell::setting::kInfoStore, storeId);
  shell::WriteSetting(shell::kStartupSection, shell::setting::kCdoInfoStore, storeId);
  // The start the quit cut short ends as a failed start does.
  env.User().ExpectBox("Object variable not set").Answer(1);
  int quits = 0;
  Connection counted = client->App()->Events().On("Quit", [&](Args&) { ++quits; });
  client->App()->Events().Raise("MAPILogonComplete");
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(connect.Hub(), nullptr) << "the quit dropped the hub";
}

}  // namespace
}  // namespace qv::session
