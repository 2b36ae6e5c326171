// The tracer's cleanup as the session gives it: the store session's Cleanup
// of its MAPIUtils, asked only while the store session is logged on, so the
// traced calls before the logon raise nothing.
#include <gtest/gtest.h>

#include "addin/runtime/execution_log.h"
#include "addin/session/session_mapi_cleanup.h"
#include "addin/stores/store_services.h"
#include "addin/stores/test_support/store_session_fixture.h"

namespace qv::session {
namespace {

class CountedStoreCleanup : public runtime::MapiCleanup {
 public:
  int calls = 0;
  void CleanupMAPIUtils() override { ++calls; }
};

class MapiCleanupTest : public stores::test::StoreSessionTest {};

TEST_F(MapiCleanupTest, TheStoreSessionIsAskedOnlyWhileLoggedOn) {
  CountedStoreCleanup store;
  LoggedOnMapiCleanup cleanup{objects, store};
  cleanup.CleanupMAPIUtils();
  EXPECT_EQ(store.calls, 0) << "no MAPIUtils before the logon";
  LogOn();
  cleanup.CleanupMAPIUtils();
  EXPECT_EQ(store.calls, 1);
  objects.CDO = nullptr;
  cleanup.CleanupMAPIUtils();
  EXPECT_EQ(store.calls, 1) << "no clsCDO, nothing to clean up";
}

TEST_F(MapiCleanupTest, OverTheStoreServicesNothingIsRaisedBeforeTheLogonAndTheCleanupRunsAfter) {
  stores::StoreServices services{objects};
  LoggedOnMapiCleanup cleanup{objects, services};
  EXPECT_NO_THROW(cleanup.CleanupMAPIUtils());
  LogOn();
  EXPECT_NO_THROW(cleanup.CleanupMAPIUtils());
  // The cleaned-up MAPIUtils still reads what the client saved.
  Variant contact = SavedItem(store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Contacts), "After Cleanup",
                              "IPM.Contact");
  Variant subject = CallMember(stores::MAPIUtils(objects), "HrGetOneProp",
                               {contact, Variant::Long(mapi::tags::PR_SUBJECT)});
  EXPECT_EQ(subject.Text(), "After Cleanup");
}

}  // namespace
}  // namespace qv::session
