// The exit window and the connection: the window the default explorer
// window's close shows stays up while the session closes and goes with the
// client's quit, before the session is let go.
#include <gtest/gtest.h>

#include "addin/dialogs/frm_exit.h"
#include "addin/session/ol2000_connect.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/outlook/addins.h"
#include "platform/outlook/application.h"
#include "platform/outlook/session.h"
#include "testing/test_environment.h"

namespace qv::session {
namespace {

class ExitWindowConnectTest : public qv::testing::EnvironmentTest {
 protected:
  void SetUp() override {
    store = mapi::testing::StoreBuilder().Build();
    client = outlook::Session::Create(store.profile);
  }
  void TearDown() override { client.reset(); }

  mapi::testing::StoreFixture store;
  outlook::SessionPtr client;
  Variant custom;
};

TEST_F(ExitWindowConnectTest, TheClientsQuitUnloadsTheExitWindow) {
  OL2000Connect connect;
  connect.OnConnection(Variant(ObjectPtr(client->App())), outlook::kConnectStartup, Variant::Nothing(), custom);
  ASSERT_NE(connect.Session(), nullptr);
  dialogs::ExitWindow& exit = connect.Session()->ExitWindow();
  exit.Show();
  auto shown = exit.Current();
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->Visible());
  EXPECT_EQ(shown->lblStatus()->Caption(), dialogs::kExitWindowText);

  client->App()->Events().Raise("Quit");
  EXPECT_EQ(exit.Current(), nullptr) << "gone at the quit";
  EXPECT_FALSE(shown->Loaded());
  ASSERT_NE(connect.Session(), nullptr) << "the session itself goes at the disconnection";
  connect.OnDisconnection(outlook::kDisconnectHostShutdown, custom);
}

}  // namespace
}  // namespace qv::session
