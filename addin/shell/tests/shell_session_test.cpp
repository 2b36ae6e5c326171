// The add-in shell's session values and the services it lends.
#include <gtest/gtest.h>

#include <string>

#include "addin/parameters/client_object.h"
#include "addin/parameters/client_session.h"
#include "addin/runtime/session_objects.h"
#include "addin/shell/shell_services.h"
#include "addin/shell/shell_session.h"
#include "testing/test_environment.h"

namespace qv::shell {
namespace {

class ShellSessionTest : public testing::EnvironmentTest {
 protected:
  ShellSession shell;
  client_object::ClientSession client;
  win::ScopedCurrent<client_object::ClientSession> installClient{client};
  runtime::SessionObjects objects = runtime::SessionObjects::Defaults();
  win::ScopedCurrent<runtime::SessionObjects> installObjects{objects};
};

TEST_F(ShellSessionTest, FieldPrefixComesFromTheUsersSetting) {
  const struct {
    const char* stored;  // nullptr: no setting
    std::string prefix;
  } cases[] = {{nullptr, "qv"}, {"crm", "crm"}, {"", ""}};
  for (const auto& c : cases) {
    if (c.stored) env.Settings().SaveSetting("Quorvel", "Startup", "FieldPrefix", c.stored);
    shell.LoadFieldPrefix();
    EXPECT_EQ(shell.FieldPrefix, c.prefix);
  }
  ShellFieldPrefix lent{shell};
  shell.FieldPrefix = "xy";
  EXPECT_EQ(lent.Prefix(), "xy") << "field access reads the session's prefix when it asks";
}

TEST_F(ShellSessionTest, TheGlobalClientObjectLivesWhileTheExplorerListDoes) {
  InstallShellServices(shell, client);
  // The start-up: the explorer list, then the global instance.
  shell.CreateExplorerList();
  auto global = ClientObject::Create();
  client_object::SetGlobalClientObject(Variant(global));
  EXPECT_TRUE(client_object::SessionRuns());
  EXPECT_FALSE(global->IsRunning()) << "not started yet";
  objects.SessionStarted = true;
  EXPECT_TRUE(global->IsRunning());
  ClientObject::Create();  // another caller while the session runs
  EXPECT_TRUE(client_object::SessionRuns());

  shell.ReleaseExplorerList();  // the session closes
  ClientObject::Create();
  EXPECT_FALSE(client_object::SessionRuns());
  EXPECT_FALSE(global->IsRunning());
}

}  // namespace
}  // namespace qv::shell
