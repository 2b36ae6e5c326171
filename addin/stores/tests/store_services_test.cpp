// The cleanup the tracer asks of the store session after every traced
// call: the session's MAPIUtils, of its own class or of one made from it,
// drops the profile it was bound to; anything else in its place is asked
// by name.
#include <gtest/gtest.h>

#include <memory>

#include "addin/runtime/addin_objects.h"
#include "addin/runtime/session_objects.h"
#include "addin/stores/store_services.h"
#include "addin/stores/test_support/held_mapi_utils.h"
#include "platform/automation/object.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/source.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/redemption/mapiutils.h"

namespace qv::stores {
namespace {

using test::DerivedUtils;
using test::HeldUtils;
using test::OtherUtils;

TEST(StoreServicesCleanup, TheHeldMapiUtilsDropsItsBoundProfile) {
  const test::TwoProfiles profiles;
  const auto& [dir, fallback, bound, provider] = profiles;
  struct Case {
    const char* name;
    std::shared_ptr<redemption::MAPIUtils> utils;
  };
  const Case cases[] = {
      {"the session's own class", std::make_shared<redemption::MAPIUtils>(provider)},
      {"a class made from it", std::make_shared<DerivedUtils>(provider)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto cdo = std::make_shared<HeldUtils>();
    cdo->utils = Variant(ObjectPtr(c.utils));
    runtime::SessionObjects objects{Variant::Nothing()};
    objects.CDO = cdo;
    StoreServices services(objects);
    LetMember(cdo->utils, "MAPIOBJECT", Variant(mapi::MakeSessionHandle(bound)));
    ASSERT_EQ(c.utils->GetProfile(), bound);
    services.CleanupMAPIUtils();
    EXPECT_EQ(c.utils->GetProfile(), fallback);
    services.CleanupMAPIUtils();  // nothing bound: stays so
    EXPECT_EQ(c.utils->GetProfile(), fallback);
  }
}

TEST(StoreServicesCleanup, AnotherObjectIsAskedByName) {
  auto cdo = std::make_shared<HeldUtils>();
  auto other = std::make_shared<OtherUtils>();
  cdo->utils = Variant(ObjectPtr(other));
  runtime::SessionObjects objects{Variant::Nothing()};
  objects.CDO = cdo;
  StoreServices services(objects);
  services.CleanupMAPIUtils();
  services.CleanupMAPIUtils();
  EXPECT_EQ(other->cleanups, 2);
}

}  // namespace
}  // namespace qv::stores
