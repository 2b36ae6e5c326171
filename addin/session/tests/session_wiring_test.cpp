// The session's wiring modules and their connection phase: the modules are
// built without touching a port, a port used before the phase raises 91
// naming itself, and the phase leaves no port unjoined.
#include "addin/session/wiring/session_wiring.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/automation/error.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/outlook/session.h"
#include "testing/test_environment.h"

namespace qv::session::wiring {
namespace {

class SessionWiringTest : public qv::testing::EnvironmentTest {
 protected:
  void SetUp() override {
    store = mapi::testing::StoreBuilder().Build();
    client = outlook::Session::Create(store.profile);
  }

  mapi::testing::StoreFixture store;
  outlook::SessionPtr client;
};

TEST_F(SessionWiringTest, ModulesAreBuiltWithoutTouchingAPort) {
  // Every module's constructor runs with its ports still unjoined: a
  // constructor that called through one would raise here.
  SessionWiring wiring(client->App(), /*connect=*/false);
  const std::vector<std::string> open = wiring.core.ports.Unconnected();
  EXPECT_EQ(open.size(), wiring.core.ports.Size());
  EXPECT_GT(open.size(), 20u);
}

TEST_F(SessionWiringTest, APortUsedBeforeTheConnectionPhaseRaises91NamingIt) {
  SessionWiring wiring(client->App(), /*connect=*/false);
  try {
    wiring.runtime.identity.SearchKey(Variant::Nothing());
    FAIL() << "an unjoined port answered";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), err::ObjectNotSet);
    EXPECT_NE(e.Description().find("ItemIdentity"), std::string::npos) << e.Description();
  }
}

TEST_F(SessionWiringTest, TheConnectionPhaseJoinsEveryPortToItsServer) {
  SessionWiring wiring(client->App(), /*connect=*/false);
  wiring.Connect();
  EXPECT_TRUE(wiring.core.ports.Unconnected().empty()) << ::testing::PrintToString(wiring.core.ports.Unconnected());
  // A joined port answers as its server does.
  EXPECT_EQ(wiring.runtime.prefix.Prefix(), wiring.shell.prefix.Prefix());
  EXPECT_EQ(wiring.parameters.explorerList.Exists(), wiring.shell.explorerList.Exists());
}

TEST_F(SessionWiringTest, TheSessionsWiringIsConnectedWhenBuilt) {
  SessionWiring wiring(client->App());
  EXPECT_TRUE(wiring.core.ports.Unconnected().empty()) << ::testing::PrintToString(wiring.core.ports.Unconnected());
}

}  // namespace
}  // namespace qv::session::wiring
