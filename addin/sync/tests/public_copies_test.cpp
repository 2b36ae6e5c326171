// The public copies are not built yet: their stand-in says so.
#include "addin/sync/public_copies.h"

#include <gtest/gtest.h>

#include "platform/automation/try.h"

namespace qv::sync {
namespace {

TEST(PublicCopiesTest, TheStandInRaises91NamingWhatIsMissing) {
  PublicCopiesNotBuilt copies;
  inspectors::PublicCopySync& asked = copies;
  const auto raised = CaughtError([&] { asked.SyncPublicCopy(Variant::Nothing(), false, true); });
  ASSERT_TRUE(raised);
  EXPECT_EQ(raised->Number(), err::ObjectNotSet);
  EXPECT_EQ(raised->Description(),
            "The public copies of personal appointments and tasks (SyncPublicCopy) is not built yet");
}

}  // namespace
}  // namespace qv::sync
