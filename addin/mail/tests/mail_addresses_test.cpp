// The mail linking's address book: names and addresses resolved through the
// program-wide MAPIUtils or, without it, through the recipients of a mail
// that is never stored; and the text of entry identifiers.
#include "addin/mail/mail_addresses.h"

#include <gtest/gtest.h>

#include "addin/stores/test_support/store_session_fixture.h"
#include "platform/automation/object.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/store.h"

namespace qv::mail {
namespace {

// Resolves the same names against the fixture's address book twice, first with no store session
// and then after LogOn, and expects the same recipients both ways. The remaining tests look at
// what a resolved or unresolved recipient carries, and at the text DecodeHexAddress finds in an
// identifier. The fixture's mailbox is counted before and after to show that resolving stores
// nothing.
class MailAddressesTest : public stores::test::StoreSessionTest {
 protected:
  std::size_t Stored(mapi::DefaultFolder which) { return store.mailbox->GetDefaultFolder(which)->ContentIds().size(); }
  static std::string NameOf(const Variant& recipient) {
    // Both checks are needed, since a Variant can be of object kind and still hold no object.
    return recipient.IsObject() && recipient.AsObject() ? GetMember(recipient, "Name").ToString() : "(nothing)";
  }

  MailAddresses addresses{objects, tracer};
};

TEST_F(MailAddressesTest, NamesAndAddressesResolveWithAndWithoutTheStoreSession) {
  struct Case {
    const char* text;
    const char* name;  // of the recipient, "(nothing)" for none
  };
  const Case cases[] = {
      {"Carol Jones", "Carol Jones"},
      {"carol", "Carol Jones"},
      {"bob@quorvel.test", "Bob Builder"},
      {"zed@elsewhere.test", "zed@elsewhere.test"},  // a one-off address
      {"Nobody Known", "(nothing)"},
      {"", "(nothing)"},
  };
  // Counted before the first lookup, so that a mail left by either way of resolving would show in
  // the comparison at the end.
  const std::size_t drafts = Stored(mapi::DefaultFolder::Drafts);
  const std::size_t outbox = Stored(mapi::DefaultFolder::Outbox);
  // The pass without a session has to come first, because nothing logs off again within the test.
  for (bool loggedOn : {false, true}) {
    if (loggedOn) LogOn();
    for (const Case& c : cases) {
      EXPECT_EQ(NameOf(addresses.ResolveRecipient(c.text, true)), c.name)
          << c.text << (loggedOn ? " through MAPIUtils" : " through a mail's recipients");
    }
  }
  EXPECT_EQ(Stored(mapi::DefaultFolder::Drafts), drafts) << "no mail is left behind";
  EXPECT_EQ(Stored(mapi::DefaultFolder::Outbox), outbox);
}

TEST_F(MailAddressesTest, AnExchangeEntryGivesItsX500AddressAndInternetAddress) {
  LogOn();
  const Variant bob = addresses.ResolveRecipient("Bob Builder", true);
  ASSERT_TRUE(bob.IsObject() && bob.AsObject());
  EXPECT_EQ(GetMember(GetMember(bob, "AddressEntry"), "Type").ToString(), "EX");
  // rfind with position 0 looks only at the start, so this means the address begins with /o=.
  EXPECT_EQ(GetMember(bob, "Address").ToString().rfind("/o=", 0), 0u) << GetMember(bob, "Address").ToString();
  EXPECT_EQ(CallMember(bob, "Fields", {Variant::Long(0x39FE001E)}).ToString(), "bob@quorvel.test");
}

TEST_F(MailAddressesTest, WithoutResolvingTheRecipientMadeIsGivenAsItIs) {
  LogOn();
  const Variant made = addresses.ResolveRecipient("Nobody Known", false);
  ASSERT_TRUE(made.IsObject() && made.AsObject());
  // With false the unknown name still yields a recipient, merely unresolved; with true the same
  // name gives nothing.
  EXPECT_FALSE(GetMember(made, "Resolved").ToBool());
  EXPECT_EQ(GetMember(made, "Name").ToString(), "Nobody Known");
}

TEST(MailDecodeHexAddress, GivesTheReadableTailOfAnIdentifier) {
  auto hex = [](const std::string& text) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    // Taken as unsigned so that a byte above 127 cannot give a negative index into digits. The
    // letter x, 0x78, becomes 78.
    for (unsigned char c : text) {
      out += digits[c >> 4];
      out += digits[c & 15];
    }
    return out;
  };
  struct Case {
    std::string id;
    std::string text;
  };
  // The readable text at the end wins: leading bytes such as 01 02 are dropped, and the earlier xx
  // is cut off by the zero byte after it. A closing zero byte is not required, as plain shows.
  const Case cases[] = {
      {"0000" + hex("\x01\x02/o=Org/ou=Site/cn=Recipients/cn=ann") + "00", "/o=Org/ou=Site/cn=Recipients/cn=ann"},
      {hex("xx") + "00" + hex("C:\\Mail\\personal.pst") + "00", "C:\\Mail\\personal.pst"},
      {hex("plain"), "plain"},
      {"ABC", ""},          // an odd number of digits
      {"ZZ00", ""},         // no hexadecimal text
      {"000102", ""},       // nothing readable
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeHexAddress(c.id), c.text) << c.id;
}

}  // namespace
}  // namespace qv::mail
