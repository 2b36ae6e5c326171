// A contact made from a received mail on a started session over the shipped
// default folder set: the labelled lines of its body fill the contact's
// fields by the label table, a line's separator and a hyperlink line decide
// its value, numbers and Booleans under labels of no row reach only the
// form's own user fields, and a body never writes the fields that tie the
// contact to others; the company question carries its names as
// placeholders. Mail attached to the user's own contacts reports the mails
// attached and the contacts they went to.
#include <gtest/gtest.h>

#include "addin/session/tests/started_session_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "addin/mail/contact_capture.h"
#include "addin/mail/personal_contacts.h"
#include "addin/session/addin_session.h"
#include "platform/automation/object.h"
#include "platform/mapi/entryid.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/outlook/explorer.h"
#include "platform/outlook/item.h"

namespace qv::session {
namespace {

class ContactCaptureSessionTest : public test::StartedSessionTest {
 protected:
  // A received mail of the Inbox from Bea Link with that body, as the
  // client hands it out.
  Variant Mail(const std::string& body, const std::string& sender = "bea@example.com") {
    mapi::FolderPtr inbox = store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Inbox);
    mapi::MessagePtr m = mapi::testing::AddMessage(*inbox, "Our details", "IPM.Note");
    m->Set(mapi::tags::PR_SENDER_NAME, mapi::PropValue::String("Bea Link"));
    m->Set(mapi::tags::PR_SENDER_EMAIL_ADDRESS, mapi::PropValue::String(sender));
    m->Set(mapi::tags::PR_BODY, mapi::PropValue::String(body));
    m->SaveChanges(true);
    return Item(m, store.mailbox);
  }
  Variant Item(const mapi::MessagePtr& m, const mapi::StorePtr& s) {
    return CallMember(CallMember(client->App(), "GetNamespace", {Variant("MAPI")}), "GetItemFromID",
                      {Variant(mapi::ToHex(m->EntryId())), Variant(mapi::ToHex(s->EntryId()))});
  }
  // The capture without windows or questions: the contact, saved.
  Variant Silent(const Variant& mail) {
    mail::CaptureRequest request;
    request.silent = true;
    request.linkToSource = false;
    return connect.Session()->ContactCapture().ItemToContact(mail, request);
  }
  static std::string Text(const Variant& item, const std::string& field) {
    return GetMember(item, field).ToString();
  }
  long SetContacts() { return GetMember(GetMember(Folder("Contacts"), "Items"), "Count").ToLong(); }
  // Every file of the program folder's language tables, one text.
  std::string LanguageTables() {
    std::string all;
    for (const auto& entry : std::filesystem::directory_iterator(env.ProgramFolder())) {
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      all += text.str();
    }
    return all;
  }
};

TEST_F(ContactCaptureSessionTest, EachLabelledLineFillsTheFieldOfItsRow) {
  struct Case {
    const char* body;
    const char* field;
    const char* expected;
  };
  const Case cases[] = {
      {"Phone: 011 555 1234 \r\n", "BusinessTelephoneNumber", "011 555 1234"},
      {"Tel(w): 011 555 9", "BusinessTelephoneNumber", "011 555 9"},
      {"Business Number: 44", "BusinessTelephoneNumber", "44"},
      {"Fax No: 011 555 2", "BusinessFaxNumber", "011 555 2"},
      {"Province: Gauteng", "BusinessAddressState", "Gauteng"},
      {"Town: Springs", "BusinessAddressCity", "Springs"},
      {"Postal Code: 1559", "BusinessAddressPostalCode", "1559"},
      {"Country: South Africa", "BusinessAddressCountry", "South Africa"},
      {"Address1: 1 Main Road\r\nAddress Line 2: Suite 4", "BusinessAddressStreet", "1 Main Road Suite 4"},
      {"Mobile: 082 1", "MobileTelephoneNumber", "082 1"},
      {"Contact Title: Buyer", "JobTitle", "Buyer"},
      {"Account Name: Acme Trading", "CompanyName", "Acme Trading"},
      {"Contact Name: Bea", "FirstName", "Bea"},
      {"Surname: Link", "LastName", "Link"},
      {"Customer No: C-17", "CustomerID", "C-17"},
      // The label of the e-mail row passes the line over: the sender gives
      // the address.
      {"E-Mail: other@example.com", "Email1Address", "bea@example.com"},
      // A web address splits at the colon into three pieces; the whole
      // address is the value.
      {"Web: http://www.acme.example", "WebPage", "http://www.acme.example"},
      // A web page with a space in it is passed over.
      {"Home Page: our site", "WebPage", ""},
      // A hyperlink line: the text after the last double quote.
      {"Web Address: HYPERLINK \"http://www.acme.example/\" www.acme.example", "WebPage", "www.acme.example"},
      // A field's own name takes the value as it stands, blanks and all.
      {"JobTitle:  Chief ", "JobTitle", "  Chief "},
      // A semicolon anywhere wins over a colon before it: the label is
      // "Phone: 1" and of no row.
      {"Phone: 1; 2", "BusinessTelephoneNumber", ""},
      // LF alone ends a line as CR LF does.
      {"City: Brakpan\nZip: 1540", "BusinessAddressCity", "Brakpan"},
      // An empty value passes the line over.
      {"Fax:   ", "BusinessFaxNumber", ""},
      // Free text: the company from its legal form, the web address.
      {"Thanks,\r\nBea\r\nAcme Trading Ltd\r\nsee www.acme.example/about", "CompanyName", "Acme Trading Ltd"},
      {"Thanks,\r\nsee www.acme.example/about", "WebPage", "www.acme.example"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    const Variant contact = Silent(Mail(c.body));
    ASSERT_TRUE(contact.HoldsObject());
    EXPECT_EQ(Text(contact, c.field), c.expected);
    EXPECT_EQ(Text(contact, "Email1Address"), "bea@example.com");
    EXPECT_FALSE(Text(contact, "EntryID").empty()) << "a silent capture saves its contact";
  }
}

TEST_F(ContactCaptureSessionTest, NumbersAndBooleansUnderLabelsOfNoRowReachOnlyTheFormsUserFields) {
  struct Case {
    const char* line;
    const char* field;
    const char* expected;
  };
  // qvStatus and qvSalutation are text fields of the shipped contact form:
  // their own type decides how the value is written.
  const Case cases[] = {
      {"qvStatus: 12", "qvStatus", "12"},
      {"qvStatus: 3.50", "qvStatus", "3.5"},
      {"qvStatus: 0", "qvStatus", ""},
      {"qvStatus: 12 boxes", "qvStatus", "12 boxes"},
      {"qvSalutation: TRUE", "qvSalutation", "True"},
      {"qvSalutation: false", "qvSalutation", "False"},
      {"qvSalutation: Dr", "qvSalutation", "Dr"},
      // A label the form has no field of makes none.
      {"Shoe Size: 42", "Shoe Size", "(none)"},
      {"Subscriber: true", "Subscriber", "(none)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const Variant contact = Silent(Mail(c.line));
    ASSERT_TRUE(contact.HoldsObject());
    std::string value = UserText(contact, c.field);
    EXPECT_EQ(value, c.expected);
  }
}

// A body is outside input: its lines may name any member of the contact.
TEST_F(ContactCaptureSessionTest, ABodyNeverWritesTheFieldsThatTieTheContactToOthers) {
  struct Case {
    const char* line;
    const char* field;
    bool user;  // a user field of the form
  };
  const Case cases[] = {
      {"MessageClass: IPM.Note.Evil", "MessageClass", false},
      {"User1: 0000AAAA;1111BBBB", "User1", false},
      {"qvLinks: ;00AA;00BB;", "qvLinks", true},
      {"qvSearchKey: 00AA", "qvSearchKey", true},
      {"qvPrimaryCompanyEntryID: 00AA", "qvPrimaryCompanyEntryID", true},
      {"qvPrimaryCompanySearchKey: 00AA", "qvPrimaryCompanySearchKey", true},
      {"Email1EntryID: 00AA", "Email1EntryID", false},
      {"Email1AddressType: EX", "Email1AddressType", false},
      {"Mileage: Quorvel", "Mileage", false},
      {"BillingInformation: 00AA", "BillingInformation", false},
      {"Categories: Evil", "Categories", false},
      {"Subject: Evil", "Subject", false},
      {"Body: Evil", "Body", false},
      {"Sensitivity: 3", "Sensitivity", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string line = c.line;
    const std::string value = line.substr(line.find(':') + 2);
    const Variant contact = Silent(Mail(line));
    ASSERT_TRUE(contact.HoldsObject());
    const std::string now = c.user ? UserText(contact, c.field) : Text(contact, c.field);
    EXPECT_EQ(now.find(value), std::string::npos) << now;
  }
  // A member that is no field is not called: the contact is still there.
  const long before = SetContacts();
  const Variant kept = Silent(Mail("Delete: 1\r\nClose: 0\r\nSaveAs: /tmp/evil.msg"));
  ASSERT_TRUE(kept.HoldsObject());
  EXPECT_EQ(SetContacts(), before + 1);
  EXPECT_FALSE(std::filesystem::exists("/tmp/evil.msg"));
}

// The offer's capture: the contact's window, its name the sender's, User1
// the mail it came from - whatever the body says of User1.
TEST_F(ContactCaptureSessionTest, TheContactIsShownNamedAfterTheSenderAndLinkedToItsMailOnly) {
  const Variant mail = Mail("User1: 0000AAAA;1111BBBB\r\nCompany: Acme Ltd");
  const Variant contact = connect.Session()->ContactCapture().ItemToContact(mail, mail::CaptureRequest{});
  ASSERT_TRUE(contact.HoldsObject());
  EXPECT_EQ(Text(contact, "FullName"), "Bea Link");
  EXPECT_EQ(Text(contact, "CompanyName"), "Acme Ltd");
  EXPECT_EQ(Text(contact, "User1"),
            Text(mail, "EntryID") + ";" + Text(GetMember(mail, "Parent"), "StoreID"));
  EXPECT_TRUE(GetMember(contact, "GetInspector").HoldsObject());
  EXPECT_EQ(Text(contact, "EntryID"), "") << "the person saves it in its window";
}

TEST_F(ContactCaptureSessionTest, TheCompanyQuestionCarriesItsNamesAsPlaceholders) {
  const Variant mail = Mail("Company: Acme {Holdings} Ltd");
  env.User()
      .ExpectBox("Create a Company association to Acme (Holdings) Ltd for Contact Bea Link?")
      .Answer(7);
  mail::CaptureRequest request;
  request.createCompany = true;
  const Variant contact = connect.Session()->ContactCapture().ItemToContact(mail, request);
  ASSERT_TRUE(contact.HoldsObject());
  EXPECT_EQ(Text(contact, "CompanyName"), "Acme {Holdings} Ltd");
  // The table learnt the question's fixed words, not the names of the mail.
  const std::string tables = LanguageTables();
  EXPECT_NE(tables.find("association to"), std::string::npos);
  EXPECT_EQ(tables.find("Acme"), std::string::npos);
  EXPECT_EQ(tables.find("Bea Link"), std::string::npos);
}

TEST_F(ContactCaptureSessionTest, AnAddressTheSetKnowsOffersItsContactInstead) {
  const Variant known = NewItem("Contacts", "FullName", "Bea Link");
  LetMember(known, "Email1Address", Variant("bea@example.com"));
  CallMember(known, "Save");
  const long before = SetContacts();
  env.User().ExpectBox("This Contact already exists in Quorvel! Do you wish to open it?").Answer(7);
  mail::CaptureRequest request;
  request.findExisting = true;
  connect.Session()->ContactCapture().ItemToContact(Mail("Phone: 1"), request);
  EXPECT_EQ(SetContacts(), before);
}

TEST_F(ContactCaptureSessionTest, WithoutASenderOrNameLabelsNoContactIsMade) {
  mapi::FolderPtr inbox = store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Inbox);
  mapi::MessagePtr m = mapi::testing::AddMessage(*inbox, "No sender", "IPM.Note");
  m->Set(mapi::tags::PR_BODY, mapi::PropValue::String("Phone: 1"));
  m->SaveChanges(true);
  const long before = SetContacts();
  EXPECT_FALSE(Silent(Item(m, store.mailbox)).HoldsObject());
  EXPECT_EQ(SetContacts(), before);
  // Name labels stand in for the sender.
  mapi::MessagePtr named = mapi::testing::AddMessage(*inbox, "Named", "IPM.Note");
  named->Set(mapi::tags::PR_BODY, mapi::PropValue::String("FirstName: Una\r\nLastName: Known\r\nEmailAddr: x"));
  named->SaveChanges(true);
  mail::CaptureRequest request;
  request.silent = true;
  request.linkToSource = false;
  request.emailAddress = "una@example.com";
  const Variant contact = connect.Session()->ContactCapture().ItemToContact(Item(named, store.mailbox), request);
  ASSERT_TRUE(contact.HoldsObject());
  // The fields' own names: the values as they stand.
  EXPECT_EQ(Text(contact, "FirstName"), " Una");
  EXPECT_EQ(Text(contact, "LastName"), " Known");
  EXPECT_EQ(Text(contact, "Email1Address"), "una@example.com");
}

// ----- mail attached to the user's own contacts -----------------------------

class PersonalContactsSessionTest : public ContactCaptureSessionTest {
 protected:
  // A contact of the user's own Contacts folder with that first address.
  Variant OwnContact(const std::string& name, const std::string& address) {
    const Variant ns = CallMember(client->App(), "GetNamespace", {Variant("MAPI")});
    const Variant contact =
        CallMember(GetMember(CallMember(ns, "GetDefaultFolder", {Variant::Long(10)}), "Items"), "Add", {});
    LetMember(contact, "FullName", Variant(name));
    LetMember(contact, "Email1Address", Variant(address));
    CallMember(contact, "Save");
    return contact;
  }
  // The explorer shows the Inbox with these mails selected.
  Variant Selection(const std::vector<Variant>& mails) {
    std::vector<outlook::ItemPtr> items;
    for (const auto& m : mails) items.push_back(std::dynamic_pointer_cast<outlook::Item>(m.AsObject()));
    explorer->Select(items);
    return GetMember(Variant(ObjectPtr(explorer)), "Selection");
  }
  static long Attachments(const Variant& contact) {
    return GetMember(GetMember(contact, "Attachments"), "Count").ToLong();
  }
  Variant Reread(const Variant& item) {
    return CallMember(CallMember(client->App(), "GetNamespace", {Variant("MAPI")}), "GetItemFromID",
                      {GetMember(item, "EntryID"), GetMember(GetMember(item, "Parent"), "StoreID")});
  }
};

TEST_F(PersonalContactsSessionTest, TheMessageCountsTheMailsAttachedAndTheirContactsNotTheSelection) {
  const Variant bea = OwnContact("Bea Link", "bea@example.com");
  const Variant unsent = CallMember(client->App(), "CreateItem", {Variant::Long(0)});
  CallMember(GetMember(unsent, "Recipients"), "Add", {Variant("bea@example.com")});
  const Variant carl = OwnContact("Carl Cole", "carl@example.com");
  CallMember(GetMember(unsent, "Recipients"), "Add", {Variant("carl@example.com")});
  CallMember(GetMember(unsent, "Recipients"), "Add", {Variant("nobody@example.com")});
  LetMember(unsent, "Subject", Variant("Quote"));
  CallMember(unsent, "Save");
  const std::vector<Variant> mails = {Mail("a"), Mail("b", "stranger@example.com"), unsent,
                                      Mail("c", "nobody@example.com")};
  const Variant selection = Selection(mails);
  ASSERT_EQ(GetMember(selection, "Count").ToLong(), 4);

  env.User().ExpectBox("Successfully linked 2 message(s) to 2 contact(s)").Answer(1);
  const mail::PersonalContactsResult result = connect.Session()->PersonalContacts().LinkPersonalContacts(selection);
  EXPECT_EQ(result.mails, 4);
  EXPECT_EQ(result.mailsLinked, 2);
  EXPECT_EQ(result.contacts, 2);
  EXPECT_EQ(result.links, 3);
  EXPECT_EQ(Attachments(Reread(bea)), 2);
  EXPECT_EQ(Attachments(Reread(carl)), 1);
  const Variant attachment = CallMember(GetMember(Reread(carl), "Attachments"), "Item", {Variant::Long(1)});
  EXPECT_EQ(GetMember(attachment, "DisplayName").ToString(), mail::PersonalContactLinking::AttachmentName(unsent));

  // Again: each contact keeps one attachment of each mail.
  env.User().ExpectBox("Successfully linked 2 message(s) to 2 contact(s)").Answer(1);
  connect.Session()->PersonalContacts().LinkPersonalContacts(selection);
  EXPECT_EQ(Attachments(Reread(bea)), 2);
  EXPECT_EQ(Attachments(Reread(carl)), 1);
  // The numbers were placeholders: the table learnt the words alone.
  const std::string tables = LanguageTables();
  EXPECT_NE(tables.find("Successfully linked"), std::string::npos);
  EXPECT_EQ(tables.find("linked 2"), std::string::npos);
}

TEST_F(PersonalContactsSessionTest, MailThatMatchesNoContactIsReportedAsNotLinked) {
  OwnContact("Bea Link", "bea@example.com");
  const std::vector<Variant> mails = {Mail("a", "x@example.com"), Mail("b", "y@example.com"),
                                      NewItem("Contacts", "FullName", "Not a mail")};
  env.User().ExpectBox("No Contact(s) were found to link to 2 message(s)").Answer(1);
  const auto result = connect.Session()->PersonalContacts().LinkPersonalContacts(Selection(mails));
  EXPECT_EQ(result.mailsLinked, 0);
  // An empty selection shows nothing.
  const auto none = connect.Session()->PersonalContacts().LinkPersonalContacts(Selection({}));
  EXPECT_EQ(none.mails, 0);
}

}  // namespace
}  // namespace qv::session
