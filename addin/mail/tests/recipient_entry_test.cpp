// Recipients and attendees added to open items through their recipients:
// the resolved address, the client's own commands, and the texts refused.
#include "addin/mail/recipient_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/mail/mail_addresses.h"
#include "addin/mail/smtp_address.h"
#include "addin/stores/test_support/store_session_fixture.h"
#include "platform/automation/object.h"
#include "platform/office/office.h"
#include "platform/outlook/application.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/item.h"
#include "platform/windows/keyboard.h"

namespace qv::mail {
namespace {

class NoItemLookup : public runtime::ItemLookup {
 public:
  Variant GetItemFromID(const std::string&, const std::string&) override { return Variant::Nothing(); }
};

class RecipientEntryTest : public stores::test::StoreSessionTest {
 protected:
  void SetUp() override {
    StoreSessionTest::SetUp();
    LogOn();
  }
  // A new item of that kind shown in its window.
  Variant Shown(std::int32_t kind) {
    const Variant item(ObjectPtr(client->App()->CreateItem(kind)));
    CallMember(item, "Display");
    client->Office().ClearDefaultActions();
    return item;
  }
  // "name (type)" of each resolved recipient, "name (type, not resolved)"
  // of any other.
  static std::vector<std::string> RecipientsOf(const Variant& item) {
    std::vector<std::string> out;
    const Variant recipients = GetMember(item, "Recipients");
    for (long i = 1; i <= GetMember(recipients, "Count").ToLong(); ++i) {
      const Variant r = CallMember(recipients, "Item", {Variant::Long(i)});
      out.push_back(GetMember(r, "Name").ToString() + " (" + GetMember(r, "Type").Text() +
                    (GetMember(r, "Resolved").ToBool() ? ")" : ", not resolved)"));
    }
    return out;
  }
  // The client's commands that ran, by Id.
  std::vector<std::int32_t> CommandsRun() {
    std::vector<std::int32_t> ids;
    for (const auto& a : client->Office().DefaultActions()) ids.push_back(a.controlId);
    return ids;
  }

  MailAddresses book{objects, tracer};
  NoItemLookup noItems;
  SmtpAddress smtp{objects, noItems};
  RecipientEntry entry{{book, smtp, tracer}};
};

using Ids = std::vector<std::int32_t>;
using Texts = std::vector<std::string>;

TEST_F(RecipientEntryTest, AnAttendeeAndAMailRecipientAreAddedForOneAddress) {
  // An Exchange user by his name: his Internet address becomes a required
  // attendee, resolved to him, with the client's attendee page and Check
  // Names.
  const Variant appointment = Shown(outlook::olAppointmentItem);
  EXPECT_TRUE(entry.AddAttendee(appointment, "Bob Builder", true));
  EXPECT_EQ(RecipientsOf(appointment), Texts({"Bob Builder (1)"}));
  EXPECT_EQ(CommandsRun(), Ids({RecipientEntry::kShowAttendeesId, RecipientEntry::kCheckNamesId}));
  // The same attendee again is not added twice; without resolve no Check
  // Names.
  client->Office().ClearDefaultActions();
  EXPECT_TRUE(entry.AddAttendee(appointment, "bob@quorvel.test", false));
  EXPECT_EQ(RecipientsOf(appointment), Texts({"Bob Builder (1)"}));
  EXPECT_EQ(CommandsRun(), Ids({RecipientEntry::kShowAttendeesId}));

  // A mail: an Internet address as it is, a To recipient, Check Names.
  const Variant mail = Shown(outlook::olMailItem);
  EXPECT_TRUE(entry.AddMailItemRecipient(mail, "zed@elsewhere.test", true, "Zed"));
  EXPECT_EQ(RecipientsOf(mail), Texts({"zed@elsewhere.test (1)"}));
  EXPECT_EQ(GetMember(CallMember(GetMember(mail, "Recipients"), "Item", {Variant::Long(1)}), "Address").ToString(),
            "zed@elsewhere.test");
  EXPECT_EQ(CommandsRun(), Ids({RecipientEntry::kCheckNamesId}));
  // An Exchange user: the list's text stands for him, and resolves to him.
  EXPECT_TRUE(entry.AddMailItemRecipient(mail, "bob@quorvel.test", true, "Bob Builder"));
  EXPECT_EQ(RecipientsOf(mail), Texts({"zed@elsewhere.test (1)", "Bob Builder (1)"}));
  // Nothing was typed anywhere.
  EXPECT_TRUE(win::CurrentKeyboard().Sent().empty());
  EXPECT_TRUE(win::CurrentKeyboard().Events().empty());
}

TEST_F(RecipientEntryTest, TextsThatAreNotOneUsableAddressAreRefused) {
  const char* refused[] = {
      "",           "   ",          "{HOME}{END};x@y.test", "Ann <ann@example.com>", "a@b@c.test",
      "a@b.test;c@d.test", "a@b.test, c@d.test", "@example.com",  "ann@",                  "x\t@example.com",
      "(x)ann@example.com", "\"ann\"@example.com",
  };
  const Variant appointment = Shown(outlook::olAppointmentItem);
  const Variant mail = Shown(outlook::olMailItem);
  for (const char* text : refused) {
    EXPECT_EQ(UsableRecipientText(text), "") << text;
    EXPECT_FALSE(entry.AddAttendee(appointment, text, true)) << text;
    EXPECT_FALSE(entry.AddMailItemRecipient(mail, text, true, "")) << text;
  }
  EXPECT_TRUE(RecipientsOf(appointment).empty());
  EXPECT_TRUE(RecipientsOf(mail).empty());
  EXPECT_TRUE(CommandsRun().empty()) << "a refused text runs none of the client's commands";
  // What is one recipient passes, trimmed.
  EXPECT_EQ(UsableRecipientText("  ann.smith@example.com "), "ann.smith@example.com");
  EXPECT_EQ(UsableRecipientText("Ann Smith"), "Ann Smith");
  // Characters an address's own part may hold are no keys any more.
  for (const char* text : {"ann+crm@example.com", "50%~off@example.com", "a^k{1}@example.com"})
    EXPECT_EQ(UsableRecipientText(text), text);
  // A name no entry fits gives no recipient; nor does a missing item.
  EXPECT_FALSE(entry.AddAttendee(appointment, "Nobody Known", true));
  EXPECT_FALSE(entry.AddAttendee(Variant::Nothing(), "bob@quorvel.test", true));
  EXPECT_TRUE(RecipientsOf(appointment).empty());
}

}  // namespace
}  // namespace qv::mail
