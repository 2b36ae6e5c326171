// The tracer's cleanup as the session gives it: the store session's Cleanup
// of its MAPIUtils, asked only while the store session is logged on, so the
// traced calls before the logon raise nothing, and only while its MAPIUtils
// may hold a profile to drop.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "addin/runtime/execution_log.h"
#include "addin/session/session_mapi_cleanup.h"
#include "addin/stores/store_services.h"
#include "addin/stores/test_support/held_mapi_utils.h"
#include "addin/stores/test_support/store_session_fixture.h"
#include "platform/automation/object.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/source.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/redemption/mapiutils.h"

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

using stores::test::DerivedUtils;
using stores::test::HeldUtils;
using stores::test::OtherUtils;

TEST(MapiCleanupHeld, TheStoreSessionIsAskedWheneverTheHeldMapiUtilsMayHoldSomethingBound) {
  const stores::test::TwoProfiles profiles;
  const auto& [dir, fallback, bound, provider] = profiles;
  struct Case {
    const char* name;
    ObjectPtr utils;  // null: the wrapper holds Nothing
    bool bind;
    int asked;
  };
  const Case cases[] = {
      {"nothing held", nullptr, false, 0},
      {"the session's own class, bound to nothing", std::make_shared<redemption::MAPIUtils>(provider), false, 0},
      {"the session's own class, bound", std::make_shared<redemption::MAPIUtils>(provider), true, 1},
      {"a class made from it, bound to nothing", std::make_shared<DerivedUtils>(provider), false, 1},
      {"a class made from it, bound", std::make_shared<DerivedUtils>(provider), true, 1},
      {"anything else", std::make_shared<OtherUtils>(), false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto cdo = std::make_shared<HeldUtils>();
    if (c.utils) cdo->utils = Variant(c.utils);
    runtime::SessionObjects objects{Variant::Nothing()};
    objects.CDO = cdo;
    if (c.bind) LetMember(cdo->utils, "MAPIOBJECT", Variant(mapi::MakeSessionHandle(bound)));
    CountedStoreCleanup store;
    LoggedOnMapiCleanup cleanup{objects, store};
    cleanup.CleanupMAPIUtils();
    EXPECT_EQ(store.calls, c.asked);
  }
}

TEST(MapiCleanupHeld, AProfileBoundBetweenTwoTracedCallsIsDroppedAtTheNext) {
  const stores::test::TwoProfiles profiles;
  const auto& [dir, fallback, bound, provider] = profiles;
  auto utils = std::make_shared<redemption::MAPIUtils>(provider);
  auto cdo = std::make_shared<HeldUtils>();
  cdo->utils = Variant(ObjectPtr(utils));
  runtime::SessionObjects objects{Variant::Nothing()};
  objects.CDO = cdo;
  stores::StoreServices services{objects};
  LoggedOnMapiCleanup cleanup{objects, services};
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    cleanup.CleanupMAPIUtils();  // nothing bound: nothing to do
    EXPECT_FALSE(utils->Bound());
    // Bound by a script between two traced calls.
    LetMember(cdo->utils, "MAPIOBJECT", Variant(mapi::MakeSessionHandle(bound)));
    ASSERT_EQ(utils->GetProfile(), bound);
    cleanup.CleanupMAPIUtils();
    EXPECT_FALSE(utils->Bound());
    EXPECT_EQ(utils->GetProfile(), fallback);
  }
  // A MAPIUtils put in place of the first (a new logon) is cleaned up too.
  auto next = std::make_shared<redemption::MAPIUtils>(provider);
  cdo->utils = Variant(ObjectPtr(next));
  LetMember(cdo->utils, "MAPIOBJECT", Variant(mapi::MakeSessionHandle(bound)));
  cleanup.CleanupMAPIUtils();
  EXPECT_FALSE(next->Bound());
}

}  // namespace
}  // namespace qv::session
