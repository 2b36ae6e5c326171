// The add-in shell's session values and the services it lends.
#include <gtest/gtest.h>

#include <string>

#include "addin/parameters/client_object.h"
#include "addin/parameters/client_session.h"
#include "addin/parameters/test_support/parameter_test_support.h"
#include "addin/shell/shell_services.h"
#include "addin/shell/shell_session.h"
#include "testing/test_environment.h"

namespace qv::shell {
namespace {

class ShellSessionTest : public testing::EnvironmentTest {
 protected:
  // The order of these members matters: explorerList is built over shell, and client over parts
  // and explorerList, so each must be constructed after what it refers to and destroyed before it.
  ShellSession shell;
  parameters::test::SessionParts parts;
  ShellExplorerList explorerList{shell};
  client_object::ClientSession client{parts.parameters, parts.loaded, explorerList,
                                      parts.openItems,  parts.pickLists, parts.boxes};
};

TEST_F(ShellSessionTest, FieldPrefixComesFromTheUsersSetting) {
  const struct {
    const char* stored;  // nullptr: no setting
    std::string prefix;
  } cases[] = {{nullptr, "qv"}, {"crm", "crm"}, {"", "qv"}, {"  ", "qv"}};
  for (const auto& c : cases) {
    // A null entry writes nothing, so it stands for a missing value only as the first case; the
    // later ones overwrite the same setting.
    if (c.stored) env.Settings().SaveSetting("Quorvel", "Startup", "FieldPrefix", c.stored);
    shell.LoadFieldPrefix();
    EXPECT_EQ(shell.FieldPrefix, c.prefix);
  }
  // The lender is made while the prefix is still qv from the last case, so a copy taken here would
  // fail the check for xy.
  ShellFieldPrefix lent{shell};
  shell.FieldPrefix = "xy";
  EXPECT_EQ(lent.Prefix(), "xy") << "field access reads the session's prefix when it asks";
}

TEST_F(ShellSessionTest, TheGlobalClientObjectLivesWhileTheExplorerListDoes) {
  // The start-up: the explorer list, then the global instance.
  EXPECT_FALSE(explorerList.Exists());
  shell.CreateExplorerList();
  EXPECT_TRUE(explorerList.Exists());
  auto global = ClientObject::Create(client);
  client.SetGlobalClientObject(Variant(global));
  EXPECT_TRUE(client.SessionRuns());
  EXPECT_FALSE(global->IsRunning()) << "not started yet";
  parts.objects.SessionStarted = true;
  EXPECT_TRUE(global->IsRunning());
  // The returned object is dropped; the call matters for showing that another Create leaves a
  // running session alone.
  ClientObject::Create(client);  // another caller while the session runs
  EXPECT_TRUE(client.SessionRuns());

  shell.ReleaseExplorerList();  // the session closes
  // SessionStarted is still true here, so it is the missing explorer list that makes both answers
  // false after this Create.
  ClientObject::Create(client);
  EXPECT_FALSE(client.SessionRuns());
  EXPECT_FALSE(global->IsRunning());
}

}  // namespace
}  // namespace qv::shell
