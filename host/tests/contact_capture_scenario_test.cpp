// Contacts from received mail in the program, on the shipped default folder
// set, as the example script docs/examples/contact-capture-road.txt walks
// it: the mail window's "Create Contact" makes the sender's contact from the
// labelled lines of the body, with none of the fields a body may not write,
// and the mail is linked to it once its window is saved and closed; the
// explorer's "Attach to Personal Contact", shown while the parameter "Link
// Personal Contacts" is on, attaches the selected mail to the user's own
// contacts and says how many mails went to how many contacts.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/tests/item_scenario_fixture.h"
#include "testing/source_tree.h"

namespace qv::host {
namespace {

using test::ItemEventScenario;

// The session as the user "user" (the message file is addressed to
// user@localhost, the user's own folders are "Mailbox - user"), in the
// source tree (the script names the file from there).
class CaptureRoadPlace {
 public:
  CaptureRoadPlace() : dir_(std::filesystem::current_path()) {
    const char* user = std::getenv("USER");
    if (user) user_ = user;
    hadUser_ = user != nullptr;
    ::setenv("USER", "user", 1);
    std::filesystem::current_path(qv::testing::SourceRoot());
  }
  ~CaptureRoadPlace() {
    std::filesystem::current_path(dir_);
    if (hadUser_) ::setenv("USER", user_.c_str(), 1);
    else ::unsetenv("USER");
  }

 private:
  std::filesystem::path dir_;
  std::string user_;
  bool hadUser_ = false;
};

std::string CaptureRoadScript() {
  std::ifstream file(qv::testing::SourcePath("docs/examples/contact-capture-road.txt"));
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST_F(ItemEventScenario, TheExampleContactCaptureRoadMakesContactsFromMailAndAttachesMailToPersonalContacts) {
  onVirtualClock = true;
  CaptureRoadPlace place;
  // Off (the default): the explorer has no personal-contacts button.
  auto before = Run("bars\nquit\n");
  ASSERT_EQ(before.status, 0) << before.out << before.err;
  EXPECT_TRUE(Has(before.out, "[LinkMail]")) << before.out;
  EXPECT_FALSE(Has(before.out, "[Attach to Personal Contact]")) << before.out;

  const std::string road = CaptureRoadScript();
  ASSERT_FALSE(road.empty());
  auto r = Run(road);
  ASSERT_EQ(r.status, 0) << r.out << r.err;

  // The contact's window, filled from the lines by the label table.
  EXPECT_TRUE(Has(test::PrintedAfter(r.out, "click \"Create Quorvel Contact\""), "clicked Create Contact")) << r.out;
  const std::string fields = test::PrintedAfter(r.out, "fields");
  for (const char* line :
       {"FullName = Bea Link\n", "BusinessTelephoneNumber = 011 555 1234\n", "BusinessFaxNumber = 011 555 1235\n",
        "CompanyName = Acme Trading Ltd\n", "BusinessAddressStreet = 1 Main Road Suite 4\n",
        "BusinessAddressCity = Springs\n", "BusinessAddressPostalCode = 1559\n", "WebPage = http://www.acme.example\n",
        "Email1Address = bea@example.com\n", "Email1AddressType = SMTP\n", "MessageClass = IPM.Contact.QVContact\n"}) {
    EXPECT_TRUE(Has(fields, line)) << line << fields;
  }
  // User1 names the mail, whatever the body says; the key fields are left
  // alone.
  EXPECT_TRUE(Has(fields, "User1 = ")) << fields;
  // Matched whole: the mail's EntryID in User1 is hexadecimal and may hold
  // any short run of hex digits.
  for (const char* refused : {"0000AAAA;1111BBBB", "IPM.Note.Evil", "qvSearchKey = 00AA\n"}) {
    EXPECT_FALSE(Has(fields, refused)) << refused << fields;
  }
  EXPECT_TRUE(InOrder(r.trace, {"modQVL ItemToContact Initialize", "modQVL ItemToContact Terminate"}));
  // Saved and closed, the contact links the mail: the filing asks about the
  // linked mail's copy.
  EXPECT_TRUE(Has(test::PrintedAfter(r.out, "close save"),
                  "Do you wish to copy the message received on [")) << r.out;

  // The personal contacts: two mails selected, one attached.
  EXPECT_TRUE(Has(test::PrintedAfter(r.out, "select 1 2"), "selected 2 items")) << r.out;
  EXPECT_TRUE(Has(test::PrintedAfter(r.out, "click \"Attach to Personal Contact\""),
                  "[box: Quorvel] Successfully linked 1 message(s) to 1 contact(s)"))
      << r.out;
  EXPECT_EQ(test::PrintedAfter(r.out, "eval Application.ActiveInspector.CurrentItem.Attachments.Count"), "= 1\n")
      << r.out;
  EXPECT_TRUE(InOrder(r.trace, {"modQVL LinkPersonalContacts Initialize", "modQVL LinkPersonalContacts Terminate"}));
}

}  // namespace
}  // namespace qv::host
