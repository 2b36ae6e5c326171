// The folder set made ready for offline work in the program, on the shipped
// default folder set: the Quorvel menu's "Copy Quorvel Folders to
// Favorites" asks, puts the set into the client's Application Folders group,
// starts the client's Send/Receive and follows it to its end (under client
// 11 the folders leave the group again); a script marks one folder for
// offline use through ClientObject.
#include <gtest/gtest.h>

#include <string>

#include "host/tests/item_scenario_fixture.h"

namespace qv::host {
namespace {

using test::ItemEventScenario;

constexpr const char* kOfflineScenarioInGroup =
    "eval Application.ClientObject.GetFolderByAlias(\"Contacts\").InAppFolderSyncObject";
constexpr const char* kOfflineScenarioFlags =
    "eval Application.ClientObject.OutlookFolder2MapiFolder(Application.ClientObject.GetFolderByAlias(\"Tasks\"))."
    "Fields(&H663D0003).Value";
constexpr const char* kOfflineScenarioMark =
    "eval Application.ClientObject.FolderEnableOfflineUse(Application.ClientObject.GetFolderByAlias(\"Tasks\"))";

TEST_F(ItemEventScenario, TheFolderSetIsSetUpForOfflineWorkFromTheQuorvelMenu) {
  auto r = Run(std::string(kOfflineScenarioInGroup) +
               "\n"
               "click Copy Quorvel Folders to Favorites\n"
               "Yes\n"
               "OK\n"
               "OK\n" +
               kOfflineScenarioInGroup + "\n" + kOfflineScenarioFlags + "\n" + kOfflineScenarioMark + "\n" +
               kOfflineScenarioFlags + "\nquit\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_FALSE(Has(r.err, "error:")) << r.err;
  const std::string click = test::PrintedAfter(r.out, "click Copy Quorvel Folders to Favorites");
  const auto asked = click.find("Do you wish to proceed?");
  const auto started = click.find("Your Offline folders will now be synchronized.");
  const auto complete = click.find("Synchronization Complete! Please restart your Outlook");
  ASSERT_NE(asked, std::string::npos) << click;
  ASSERT_NE(started, std::string::npos) << click;
  ASSERT_NE(complete, std::string::npos) << click;
  EXPECT_LT(asked, started);
  EXPECT_LT(started, complete);
  EXPECT_TRUE(Has(click, "Outlook is synchronizing folders...")) << click;
  // Client 11 takes the folders out of the group once they are synchronised.
  EXPECT_EQ(test::PrintedAfter(r.out, kOfflineScenarioInGroup, 1), "= False\n");
  EXPECT_EQ(test::PrintedAfter(r.out, kOfflineScenarioInGroup, 2), "= False\n");
  EXPECT_EQ(test::PrintedAfter(r.out, kOfflineScenarioFlags, 1), "= 0\n") << r.out;
  EXPECT_EQ(test::PrintedAfter(r.out, kOfflineScenarioMark), "= \n");
  EXPECT_EQ(test::PrintedAfter(r.out, kOfflineScenarioFlags, 2), "= 1\n") << r.out;
  EXPECT_TRUE(InOrder(r.trace, {"ClientObject FolderEnableOfflineUse Initialize",
                                "ClientObject FolderEnableOfflineUse Terminate"}));
}

}  // namespace
}  // namespace qv::host
