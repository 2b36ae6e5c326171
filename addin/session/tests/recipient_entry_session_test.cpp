// Recipients and attendees added by the started session on the shipped
// default folder set: a contact of the set invited to an appointment of the
// Appointments folder and added to a mail, through the items' recipients,
// and a contact's address an outsider wrote refused.
#include <gtest/gtest.h>

#include <string>

#include "addin/mail/recipient_entry.h"
#include "addin/session/addin_session.h"
#include "addin/session/tests/started_session_fixture.h"
#include "platform/office/office.h"
#include "platform/windows/keyboard.h"

namespace qv::session {
namespace {

class RecipientEntrySessionTest : public test::StartedSessionTest {
 protected:
  // A new item of the folder of the alias shown in its window.
  Variant Shown(const std::string& alias) {
    const Variant item = CallMember(GetMember(Folder(alias), "Items"), "Add", {});
    LetMember(item, "Subject", Variant(std::string("Meeting")));
    CallMember(item, "Display");
    client->Office().ClearDefaultActions();
    return item;
  }
  static std::string Recipients(const Variant& item) {
    std::string out;
    const Variant recipients = GetMember(item, "Recipients");
    for (long i = 1; i <= GetMember(recipients, "Count").ToLong(); ++i) {
      const Variant r = CallMember(recipients, "Item", {Variant::Long(i)});
      out += GetMember(r, "Address").ToString() + " (" + GetMember(r, "Type").Text() + ") ";
    }
    return out;
  }
  mail::RecipientEntry& Entry() { return connect.Session()->RecipientEntry(); }
};

TEST_F(RecipientEntrySessionTest, AContactOfTheSetBecomesAnAttendeeAndARecipient) {
  const Variant contact = NewItem("Contacts", "FullName", "Ann Smith");
  LetMember(contact, "Email1Address", Variant(std::string("ann.smith@example.com")));
  CallMember(contact, "Save");
  const std::string address = GetMember(contact, "Email1Address").ToString();

  const Variant appointment = Shown("Appointments");
  EXPECT_TRUE(Entry().AddAttendee(appointment, address, true));
  EXPECT_EQ(Recipients(appointment), "ann.smith@example.com (1) ");
  std::string run;
  for (const auto& a : client->Office().DefaultActions()) run += a.action + " ";
  EXPECT_EQ(run, "InviteAttendees CheckNames ");

  const Variant mail = Shown("E-Mail");
  EXPECT_TRUE(Entry().AddMailItemRecipient(mail, address, true, "Ann Smith"));
  EXPECT_EQ(Recipients(mail), "ann.smith@example.com (1) ");

  // The address of a contact an outside mail made, holding what was key
  // notation when recipients were typed: one recipient, as written, since
  // nothing is typed; a text naming two recipients is refused.
  const Variant other = Shown("Appointments");
  EXPECT_TRUE(Entry().AddAttendee(other, "ann+{ENTER}^k@example.com", true));
  EXPECT_EQ(Recipients(other), "ann+{ENTER}^k@example.com (1) ");
  const Variant refused = Shown("Appointments");
  EXPECT_FALSE(Entry().AddAttendee(refused, "ann@example.com; bob@example.com", true));
  EXPECT_EQ(Recipients(refused), "");
  EXPECT_TRUE(win::CurrentKeyboard().Sent().empty()) << "nothing is typed into any window";
}

}  // namespace
}  // namespace qv::session
