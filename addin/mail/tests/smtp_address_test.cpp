// The SMTP address of texts and contacts: Internet and Exchange addresses,
// the contact's three faces, and what gives nothing.
#include "addin/mail/smtp_address.h"

#include <gtest/gtest.h>

#include "addin/stores/test_support/store_session_fixture.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/guid.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/outlook/item.h"

namespace qv::mail {
namespace {

// Items opened through the client's NameSpace, as the links' lookup does.
class NamespaceLookup : public runtime::ItemLookup {
 public:
  // Keeps a reference, so the session objects must outlive the lookup; in the fixture they belong
  // to the base class.
  explicit NamespaceLookup(const runtime::SessionObjects& objects) : objects_(objects) {}
  // Application is read on each call, not in the constructor, because the fixture builds the
  // lookup before SetUp logs on. The count goes up before the client is asked, so a lookup that
  // fails is counted as well.
  Variant GetItemFromID(const std::string& entryId, const std::string& storeId) override {
    ++calls;
    const Variant ns = CallMember(objects_.Application, "GetNamespace", {Variant("MAPI")});
    return CallMember(ns, "GetItemFromID", {Variant(entryId), Variant(storeId)});
  }
  int calls = 0;

 private:
  const runtime::SessionObjects& objects_;
};

// Stores one contact and hands it out in three forms, as the client's item, a Redemption safe item
// and a CDO message, so that a test can expect the same address from each.
class SmtpAddressTest : public stores::test::StoreSessionTest {
 protected:
  void SetUp() override {
    StoreSessionTest::SetUp();
    LogOn();
  }
  // A saved contact of the mailbox with that first address; an Exchange
  // address gets the entry ID of the address book's entry.
  mapi::MessagePtr Contact(const std::string& address, const std::string& type, const mapi::Bytes& entryId = {}) {
    auto folder = store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Contacts);
    auto message = mapi::testing::AddMessage(*folder, "Ann Smith", "IPM.Contact");
    auto named = [&](std::uint32_t lid, mapi::PropType t) {
      return message->NamedTag(mapi::NamedProp::Id(mapi::psets::PSETID_Address, lid), t, true);
    };
    message->Set(named(0x8083, mapi::PT_STRING8), mapi::PropValue::String(address));
    message->Set(named(0x8082, mapi::PT_STRING8), mapi::PropValue::String(type));
    // Without an entry ID the property is left off the message altogether, not stored empty; the
    // "Exchange without its entry" case depends on that.
    if (!entryId.empty()) message->Set(named(0x8085, mapi::PT_BINARY), mapi::PropValue::Binary(entryId));
    // Saved before it is returned, because CdoMessageOf opens the message again by its entry ID
    // and so needs it in the store.
    message->SaveChanges();
    return message;
  }
  Variant ClientContact(const mapi::MessagePtr& message) { return Variant(ObjectPtr(client->WrapMessage(message))); }
  Variant SafeContact(const mapi::MessagePtr& message) {
    Variant safe(CreateObject("Redemption.SafeContactItem"));
    LetMember(safe, "Item", ClientContact(message));
    return safe;
  }
  // The CDO session opens its own copy by entry ID and store ID, so this form shares no object
  // with the client's item.
  Variant CdoMessageOf(const mapi::MessagePtr& message) {
    const Variant item = ClientContact(message);
    return CallMember(stores::CdoSession(objects), "GetMessage",
                      {GetMember(item, "EntryID"), GetMember(GetMember(item, "Parent"), "StoreID")});
  }
  mapi::Bytes EntryIdOf(const std::string& name) {
    return client->Profile().Book().Resolve(name).EntryId();
  }

  // Must stay declared before smtp, which is constructed with it; members are initialised in the
  // order of their declaration.
  NamespaceLookup lookup{objects};
  SmtpAddress smtp{objects, lookup};
};

TEST_F(SmtpAddressTest, TextsGiveTheirInternetAddress) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"", ""},
      {"bob@quorvel.test", "bob@quorvel.test"},      // an Exchange user by his SMTP address
      {"Bob Builder", "bob@quorvel.test"},           // and by his name
      {"zed@elsewhere.test", "zed@elsewhere.test"},  // a one-off Internet address
  };
  for (const Case& c : cases) EXPECT_EQ(smtp.GetSMTPAddress(Variant(std::string(c.text))), c.expected) << c.text;
}

TEST_F(SmtpAddressTest, ContactsGiveTheirFirstAddressWithoutTheSmtpPrefix) {
  struct Case {
    const char* what;
    std::string address;
    std::string type;
    bool exchangeEntry;
    std::string expected;
  };
  // Taken from the address book instead of written out, so the contact's address always agrees
  // with the entry it is meant to lead to.
  const std::string x500 = client->Profile().Book().Resolve("Bob Builder").address;
  const Case cases[] = {
      {"Internet", "ann@example.com", "SMTP", false, "ann@example.com"},
      {"no type", "ann@example.com", "", false, "ann@example.com"},
      {"prefix", "SMTP:ann@example.com", "SMTP", false, "ann@example.com"},
      // The prefix goes in any case, and only the prefix.
      {"lower-case prefix", "smtp:a@b", "SMTP", false, "a@b"},
      {"no colon", "SMTPadmin@example.com", "SMTP", false, "SMTPadmin@example.com"},
      {"Exchange", x500, "EX", true, "bob@quorvel.test"},
      {"Exchange without its entry", x500, "EX", false, x500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const mapi::MessagePtr contact = Contact(c.address, c.type, c.exchangeEntry ? EntryIdOf("Bob Builder") : mapi::Bytes{});
    EXPECT_EQ(smtp.GetSMTPAddress(ClientContact(contact)), c.expected) << "the client's contact";
    EXPECT_EQ(smtp.GetSMTPAddress(SafeContact(contact)), c.expected) << "the safe contact";
    // Read after the first two forms have been checked, so the difference of one belongs to the
    // CDO message alone.
    const int before = lookup.calls;
    EXPECT_EQ(smtp.GetSMTPAddress(CdoMessageOf(contact)), c.expected) << "the CDO message";
    EXPECT_EQ(lookup.calls, before + 1) << "a CDO message's contact comes from the item lookup";
  }
  EXPECT_EQ(WithoutSmtpPrefix("SmTp:x@y"), "x@y");
  // Text with no colon after it is not a prefix, so the bare word stays whole instead of becoming
  // empty.
  EXPECT_EQ(WithoutSmtpPrefix("SMTP"), "SMTP");
}

TEST_F(SmtpAddressTest, OtherValuesGiveNothing) {
  const Variant mail = SavedItem(store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Inbox), "Hello");
  const Variant entry = CallMember(stores::MAPIUtils(objects), "CreateRecipient", {Variant("Bob Builder")});
  // In turn a mail, an address-book entry, a number, an object variable set to nothing and an
  // empty value; each must give an empty string without raising an error.
  for (const Variant& other : {mail, GetMember(entry, "AddressEntry"), Variant::Long(7), Variant::Nothing(), Variant()}) {
    EXPECT_EQ(smtp.GetSMTPAddress(other), "");
  }
}

TEST(SmtpAddressNoLogon, ATextIsItsOwnAddressWithoutTheStoreSession) {
  runtime::SessionObjects objects{Variant::Nothing()};
  struct NoItems : runtime::ItemLookup {
    Variant GetItemFromID(const std::string&, const std::string&) override { return Variant::Nothing(); }
  } none;
  SmtpAddress smtp{objects, none};
  EXPECT_EQ(smtp.GetSMTPAddress(Variant("Bob Builder")), "Bob Builder");
}

}  // namespace
}  // namespace qv::mail
