// A contact's Internet address as the contact recipients take it, over a
// client's contacts.
#include "addin/mail/contact_smtp_address.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/runtime/test_support/store_faces_fixture.h"
#include "platform/automation/try.h"

namespace qv::mail {
namespace {

// Saves a contact in the fixture's client, fetches it again as a safe item by its EntryID and asks
// ContactSmtpAddress for its address. Contacts of type SMTP, in either case, or of no type give
// the address unchanged, while an Exchange one raises error 91.
class ContactSmtpAddressTest : public runtime::test::StoreFacesTest {
 protected:
  // The safe contact of a saved contact with that address and type.
  Variant SafeContact(const std::string& address, const std::string& type) {
    auto contact = NewItem(outlook::olContactItem);
    contact->SetField("FullName", Variant("Ann Smith"));
    contact->SetField("Email1Address", Variant(address));
    contact->SetField("Email1AddressType", Variant(type));
    contact->Save();
    return SafeItem(contact->GetField("EntryID").ToString());
  }
  ContactSmtpAddress addresses;
};

TEST_F(ContactSmtpAddressTest, AnInternetAddressIsTakenAsItIs) {
  struct SmtpCase {
    const char* what;
    std::string address;
    std::string type;
    std::string expected;
    std::int32_t error;
  };
  const std::vector<SmtpCase> cases = {
      {"SMTP", "ann@example.com", "SMTP", "ann@example.com", 0},
      {"smtp in lower case", "ann@example.com", "smtp", "ann@example.com", 0},
      {"no type", "ann@example.com", "", "ann@example.com", 0},
      {"Exchange", "/o=Org/ou=Site/cn=Recipients/cn=ann", "EX", "", 91},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Variant safe = SafeContact(c.address, c.type);
    // Makes sure the type survived the save, the empty one included. Otherwise a row could pass
    // while testing a different type from the one it names.
    ASSERT_EQ(GetMember(safe, "Email1AddressType").ToString(), c.type);
    std::string got;
    AutomationError caught(0, "", "");
    // When the call raises, the assignment never happens and got stays empty, which is why the
    // Exchange row expects an empty address along with its error number.
    const bool done = Try([&] { got = addresses.GetSMTPAddress(safe); }, &caught);
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(done ? 0 : caught.Number(), c.error);
    if (!done) {
      EXPECT_NE(caught.Description().find("EX addresses is not built"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace qv::mail
