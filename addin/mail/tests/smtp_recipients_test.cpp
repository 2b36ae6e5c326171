// Whether a mail has an Internet recipient, over a store session.
#include "addin/mail/smtp_recipients.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/stores/test_support/store_session_fixture.h"
#include "platform/automation/object.h"

namespace qv::mail {
namespace {

// Every test here starts logged on: SetUp runs the fixture's own set-up first, then the logon that
// MailTo's recipients are resolved under.
class SmtpRecipientsTest : public stores::test::StoreSessionTest {
 protected:
  void SetUp() override {
    StoreSessionTest::SetUp();
    LogOn();
  }
  // Adds the recipients one by one, resolves them together and saves the mail before handing it
  // over. With an empty list the mail is still resolved and saved, which gives the case without
  // recipients.
  Variant MailTo(const std::vector<std::string>& recipients) {
    Variant mail = CallMember(objects.Application, "CreateItem", {Variant::Long(0)});
    for (const auto& r : recipients) CallMember(GetMember(mail, "Recipients"), "Add", {Variant(r)});
    CallMember(GetMember(mail, "Recipients"), "ResolveAll");
    CallMember(mail, "Save");
    return mail;
  }
};

TEST_F(SmtpRecipientsTest, AnInternetRecipientIsAnSmtpAddress) {
  const struct {
    std::vector<std::string> recipients;
    bool smtp;
  } cases[] = {
      {{}, false},
      {{"Alice Example"}, false},
      {{"bob@example.com"}, true},
      {{"Alice Example", "bob@example.com"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.recipients));
    EXPECT_EQ(HasSMTPAddress(neighbours, MailTo(c.recipients)), c.smtp);
  }
  EXPECT_FALSE(HasSMTPAddress(neighbours, Variant::Nothing()));
  // The replacement stays in neighbours until the test ends, so this check comes last. The address
  // that gave true above now gives false, because there is no safe item.
  neighbours.safeItem = [](const Variant&, bool&) { return Variant::Nothing(); };
  EXPECT_FALSE(HasSMTPAddress(neighbours, MailTo({"bob@example.com"}))) << "no safe item";
}

}  // namespace
}  // namespace qv::mail
