// The root folder the session state object reopens from the user's
// settings, with the previous root as the fallback.
#include <gtest/gtest.h>

#include <string>

#include "addin/shell/general_root.h"
#include "platform/automation/object.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/outlook/application.h"
#include "platform/outlook/session.h"
#include "testing/test_environment.h"

namespace qv::shell {
namespace {

// One GeneralRoot serves all the steps of a test, so each call to Reopened has to replace what the
// step before left in it. Folders are compared by the hex text of their entry IDs.
class GeneralRootTest : public testing::EnvironmentTest {
 protected:
  mapi::testing::StoreFixture store = mapi::testing::StoreBuilder().Build();
  outlook::SessionPtr client = outlook::Session::Create(store.profile);
  GeneralRoot root;
  void Save(const char* section, const mapi::FolderPtr& folder) {
    // A null folder still writes a RootFolder value, one the test expects not to open, so this
    // case differs from a setting that is missing.
    env.Settings().SaveSetting("Quorvel", section, "RootFolder", folder ? mapi::ToHex(folder->EntryId()) : "00BAD1D0");
    env.Settings().SaveSetting("Quorvel", section, "InfoStore",
                               folder ? mapi::ToHex(folder->GetStore()->EntryId()) : "");
  }
  std::string Reopened() {
    root.ReopenSavedRoot(Variant(client->Namespace()));
    // Nothing is ruled out first because it has no EntryID to read.
    return root.QuorvelFolder().IsNothing() ? "Nothing" : GetMember(root.QuorvelFolder(), "EntryID").ToString();
  }
};

TEST_F(GeneralRootTest, TheSavedRootElseThePreviousOne) {
  EXPECT_EQ(Reopened(), "Nothing") << "nothing saved";

  Save("Previous", store.fileRoot);
  EXPECT_EQ(Reopened(), mapi::ToHex(store.fileRoot->EntryId())) << "only a previous root";

  Save("Startup", store.root);
  EXPECT_EQ(Reopened(), mapi::ToHex(store.root->EntryId())) << "the saved root first";

  // Section Previous still holds fileRoot from the earlier step, which is what the fallback finds.
  Save("Startup", nullptr);
  EXPECT_EQ(Reopened(), mapi::ToHex(store.fileRoot->EntryId())) << "a saved root that no longer opens";

  // The result must not be the fileRoot that the last step opened.
  Save("Previous", nullptr);
  EXPECT_EQ(Reopened(), "Nothing") << "neither opens";
}

}  // namespace
}  // namespace qv::shell
