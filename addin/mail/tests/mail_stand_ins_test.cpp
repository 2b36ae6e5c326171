// The mail's parts not built yet say so: 91 naming what is missing.
#include "addin/mail/mail_stand_ins.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/automation/try.h"

namespace qv::mail {
namespace {

TEST(MailStandInsTest, EachRaises91NamingWhatIsMissing) {
  MailAttachmentsNotBuilt attachments;
  const struct {
    std::function<void()> call;
    std::string says;
  } cases[] = {
      {[&] { attachments.RemoveAttachments(Variant::Nothing()); },
       "The attachment mover (RemoveAttachments) is not built yet"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    const auto raised = CaughtError(c.call);
    // ASSERT rather than EXPECT, because the two checks below read the number and text through the
    // result, which holds nothing when the call raised no error.
    ASSERT_TRUE(raised);
    EXPECT_EQ(raised->Number(), err::ObjectNotSet);
    EXPECT_EQ(raised->Description(), c.says);
  }
}

}  // namespace
}  // namespace qv::mail
