// Contacts from received mail in the program, on the shipped default folder
// set: the mail window's "Create Contact" makes the sender's contact from
// the labelled lines of the body, with none of the fields a body may not
// write, and the mail is linked to it once its window is saved and closed;
// the explorer's "Attach to Personal Contact", shown while the parameter
// "Link Personal Contacts" is on, attaches the selected mail to the user's
// own contacts and says how many mails went to how many contacts.
#include <gtest/gtest.h>

#include <string>

#include "host/tests/item_scenario_fixture.h"

namespace qv::host {
namespace {

using test::ItemEventScenario;

// A mail from Bea whose body gives her details, and a few lines that name
// fields no body may write.
constexpr const char* kCaptureMessage =
    "From: Bea Link <bea@example.com>\r\n"
    "To: User <user@localhost>\r\n"
    "Subject: Our details\r\n"
    "Date: Mon, 14 Dec 2026 10:00:00 +0000\r\n"
    "MIME-Version: 1.0\r\n"
    "Content-Type: text/plain; charset=utf-8\r\n"
    "\r\n"
    "Hello,\r\n"
    "\r\n"
    "Phone: 011 555 1234\r\n"
    "Company: Acme Trading Ltd\r\n"
    "City: Springs\r\n"
    "Web: http://www.acme.example\r\n"
    "User1: 0000AAAA;1111BBBB\r\n"
    "MessageClass: IPM.Note.Evil\r\n"
    "qvSearchKey: 00AA\r\n"
    "qvPrimaryCompanyEntryID: 00BB\r\n"
    "\r\n"
    "Bea\r\n";

class ContactCaptureScenario : public ItemEventScenario {
 protected:
  std::string Message() { return folder.Write("bea.eml", kCaptureMessage).string(); }
};

TEST_F(ContactCaptureScenario, CreateContactMakesTheSendersContactFromTheLinesAndTheMailIsLinkedToIt) {
  auto r = Run("receive \"" + Message() +
               "\"\n"
               "folder Inbox\n"
               "open 1\n"
               "click \"Create Quorvel Contact\"\n"
               "windows\n"
               "fields\n"
               "close save\n"
               "2\n" +
               Folder("Contacts") + "items\nquit\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(Has(test::PrintedAfter(r.out, "windows"), "* Inspector  Bea Link - Contact")) << r.out;
  const std::string fields = test::PrintedAfter(r.out, "fields");
  for (const char* line : {"FullName = Bea Link\n", "BusinessTelephoneNumber = 011 555 1234\n",
                           "CompanyName = Acme Trading Ltd\n", "BusinessAddressCity = Springs\n",
                           "WebPage = http://www.acme.example\n", "Email1Address = bea@example.com\n",
                           "Email1AddressType = SMTP\n", "MessageClass = IPM.Contact.QVContact\n"}) {
    EXPECT_TRUE(Has(fields, line)) << line << fields;
  }
  // User1 names the mail, whatever the body says; the product's link and
  // key fields are left alone.
  EXPECT_TRUE(Has(fields, "User1 = ")) << fields;
  for (const char* refused : {"0000AAAA", "IPM.Note.Evil", "00AA", "00BB"}) {
    EXPECT_FALSE(Has(fields, refused)) << refused << fields;
  }
  // Saved and closed, the contact links its mail: the filing asks about the
  // linked mail's copy.
  EXPECT_TRUE(Has(test::PrintedAfter(r.out, "close save"), "Do you wish to copy the message received on")) << r.out;
  EXPECT_TRUE(Has(test::PrintedAfter(r.out, "items"), "ContactItem  Bea Link")) << r.out;
  EXPECT_TRUE(InOrder(r.trace, {"modQVL ItemToContact Initialize", "modQVL ItemToContact Terminate"}));
}

TEST_F(ContactCaptureScenario, AttachToPersonalContactReportsTheMailsAttachedAndTheirContacts) {
  // Off (the default): the explorer has no such button.
  auto before = Run("bars\nquit\n");
  ASSERT_EQ(before.status, 0) << before.out << before.err;
  EXPECT_FALSE(Has(before.out, "[Attach to Personal Contact]")) << before.out;

  auto listed = Run(Folder("System\\Parameters") + "items\nquit\n");
  const std::string number = ItemNumber(listed.out, "Link Personal Contacts");
  ASSERT_FALSE(number.empty()) << listed.out;
  auto on = Run(Folder("System\\Parameters") + "open " + number + "\nset Body True\nclose save\nquit\n");
  ASSERT_EQ(on.status, 0) << on.out << on.err;

  auto r = Run("folder \"\\\\Mailbox - user\\Contacts\"\n"
               "new\n"
               "set FullName \"Bea Link\"\n"
               "set Email1Address bea@example.com\n"
               "close save\n"
               "receive \"" +
               Message() +
               "\"\n"
               "receive stranger@example.com Hello\n"
               "folder Inbox\n"
               "items\n"
               "select 1 2\n"
               "click \"Attach to Personal Contact\"\n"
               "\n"
               "folder \"\\\\Mailbox - user\\Contacts\"\n"
               "open 1\n"
               "eval Application.ActiveInspector.CurrentItem.Attachments.Count\n"
               "eval Application.ActiveInspector.CurrentItem.Attachments.Item(1).DisplayName\n"
               "close discard\n"
               "quit\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(Has(test::PrintedAfter(r.out, "select 1 2"), "selected 2 items")) << r.out;
  // Two mails selected, one attached: the message says so.
  EXPECT_TRUE(Has(test::PrintedAfter(r.out, "click \"Attach to Personal Contact\""),
                  "[box: Quorvel] Successfully linked 1 message(s) to 1 contact(s)"))
      << r.out;
  EXPECT_EQ(test::PrintedAfter(r.out, "eval Application.ActiveInspector.CurrentItem.Attachments.Count"), "= 1\n");
  EXPECT_TRUE(Has(test::PrintedAfter(r.out, "eval Application.ActiveInspector.CurrentItem.Attachments.Item(1).DisplayName"),
                  " - Our details\n"))
      << r.out;
}

}  // namespace
}  // namespace qv::host
