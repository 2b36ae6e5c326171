// Message files into the set's folders and the capture of an outside
// contact on a started session over the shipped default folder set: the
// client's contact of a read mail's sender offered to the set's Contacts
// and imported, or made or opened later from the mail's addresses; the
// answers No; a contact of the set's own folder left alone; a file that
// cannot be imported leaves no empty contact.
#include <gtest/gtest.h>

#include "addin/session/tests/started_session_fixture.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "addin/mail/outside_contact.h"
#include "addin/runtime/timer_object.h"
#include "addin/runtime/timer_registry.h"
#include "addin/session/addin_session.h"
#include "platform/automation/object.h"
#include "platform/mapi/entryid.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/windows/private_temp_folder.h"
#include "testing/source_tree.h"

namespace qv::session {
namespace {

constexpr const char* kCaptureQuestion = "Add this Contact to your Quorvel Contacts Folder?";
constexpr const char* kCaptureExisting = "This contact already exists in Quorvel, do you wish to open it?";

class OutsideContactsSessionTest : public test::StartedSessionTest {
 protected:
  // A mail from Una, open in its window.
  Variant OpenMailFromUna() {
    mapi::FolderPtr inbox = store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Inbox);
    mapi::MessagePtr m = mapi::testing::AddMessage(*inbox, "Hello from outside", "IPM.Note");
    m->Set(mapi::tags::PR_SENDER_NAME, mapi::PropValue::String("Una Known"));
    m->Set(mapi::tags::PR_SENDER_EMAIL_ADDRESS, mapi::PropValue::String("una@outside.example"));
    m->SaveChanges(true);
    const Variant mail = CallMember(CallMember(client->App(), "GetNamespace", {Variant("MAPI")}), "GetItemFromID",
                                    {Variant(mapi::ToHex(m->EntryId())), Variant(mapi::ToHex(store.mailbox->EntryId()))});
    CallMember(mail, "Display");
    return mail;
  }
  // The client's "Add Sender to Contacts" in the mail's window.
  static void AddSenderToContacts(const Variant& mail) {
    const Variant bars = GetMember(GetMember(mail, "GetInspector"), "CommandBars");
    CallMember(CallMember(bars, "FindControl", {Variant::Missing(), Variant::Long(5574)}), "Execute");
  }
  // A standard contact of the user's Contacts with a name only, shown.
  Variant StandardContactWithoutAddress(const std::string& name) {
    const Variant contact = CallMember(client->App(), "CreateItem", {Variant::Long(2)});
    LetMember(contact, "FullName", Variant(name));
    CallMember(contact, "Display");
    return contact;
  }
  long SetContacts() { return GetMember(GetMember(Folder("Contacts"), "Items"), "Count").ToLong(); }
  std::shared_ptr<clsTimer> Deferred() { return connect.Session()->Timers().DeferredActionTimer(); }
};

TEST_F(OutsideContactsSessionTest, TheSendersContactIsImportedIntoTheSetsContactsAfterYes) {
  const Variant mail = OpenMailFromUna();
  const long before = SetContacts();
  env.User().ExpectBox(kCaptureQuestion).Answer(6);
  AddSenderToContacts(mail);
  ASSERT_EQ(SetContacts(), before + 1);
  ASSERT_TRUE(Deferred());
  const Variant imported = Deferred()->OpenItem();
  ASSERT_TRUE(imported.HoldsObject());
  EXPECT_EQ(GetMember(imported, "FullName").ToString(), "Una Known");
  EXPECT_EQ(GetMember(imported, "Email1Address").ToString(), "una@outside.example");
  EXPECT_EQ(GetMember(imported, "MessageClass").ToString(), GetMember(NewItem("Contacts", "FullName", "x"), "MessageClass").ToString());
  // The message file went with its private folder.
  const char* tmp = std::getenv("TMPDIR");
  const std::filesystem::path temp = tmp && *tmp ? std::filesystem::path(tmp) : std::filesystem::temp_directory_path();
  for (const auto& e : std::filesystem::directory_iterator(temp)) {
    EXPECT_FALSE(e.path().filename().string().starts_with("quorvel-contact-")) << e.path();
  }
}

TEST_F(OutsideContactsSessionTest, NoLeavesTheStandardContactAndMakesNone) {
  const Variant mail = OpenMailFromUna();
  const long before = SetContacts();
  env.User().ExpectBox(kCaptureQuestion).Answer(7);
  AddSenderToContacts(mail);
  EXPECT_EQ(SetContacts(), before);
  EXPECT_FALSE(Deferred() && Deferred()->OpenItem().HoldsObject());
}

TEST_F(OutsideContactsSessionTest, WithoutAnAddressTheMailsSenderGivesItAndAKnownAddressAsksToOpen) {
  const Variant mail = OpenMailFromUna();
  env.User().ExpectBox(kCaptureQuestion).Answer(6);
  StandardContactWithoutAddress("Una Known");
  ASSERT_TRUE(Deferred());
  EXPECT_EQ(Deferred()->CustomData().ToString(), "Una Known;una@outside.example;");

  // Known to the set: the second question; Yes keeps the contact's EntryID,
  // No arranges nothing.
  const Variant known = NewItem("Contacts", "FullName", "Una Known");
  LetMember(known, "Email1Address", Variant("una@outside.example"));
  CallMember(known, "Save");
  Deferred().reset();
  env.User().ExpectBox(kCaptureQuestion).Answer(6);
  env.User().ExpectBox(kCaptureExisting).Answer(6);
  StandardContactWithoutAddress("Una Known");
  ASSERT_TRUE(Deferred());
  EXPECT_EQ(Deferred()->CustomData().ToString(),
            "Una Known;una@outside.example;" + GetMember(known, "EntryID").ToString());
  Deferred().reset();
  env.User().ExpectBox(kCaptureQuestion).Answer(6);
  env.User().ExpectBox(kCaptureExisting).Answer(7);
  StandardContactWithoutAddress("Una Known");
  EXPECT_FALSE(Deferred() && !Deferred()->CustomData().IsEmpty());
}

TEST_F(OutsideContactsSessionTest, AContactOfTheSetsOwnFolderIsNotAsked) {
  OpenMailFromUna();
  const Variant own = CallMember(GetMember(Folder("Companies"), "Items"), "Add", {Variant("IPM.Contact")});
  LetMember(own, "FullName", Variant("Una Known"));
  EXPECT_FALSE(connect.Session()->OutsideContacts().AddToQVContacts(GetMember(own, "GetInspector")));
  EXPECT_TRUE(env.User().BoxTexts().empty());
}

TEST_F(OutsideContactsSessionTest, AFileThatCannotBeImportedLeavesNoEmptyContact) {
  win::PrivateTempFolder temp("quorvel-test-");
  const std::string file = temp.File("not-a-message.msg");
  std::ofstream(file) << "plain text, no message file";
  const long before = SetContacts();
  const mail::ImportResult result = connect.Session()->OutsideContacts().ImportMsgIntoFolder(file, "Contacts");
  EXPECT_FALSE(result.item.HoldsObject());
  EXPECT_NE(result.failure.find("could not be imported"), std::string::npos) << result.failure;
  EXPECT_EQ(SetContacts(), before) << "the contact made for the file is gone again";
  EXPECT_TRUE(std::filesystem::exists(file)) << "the file is the caller's";
}


// Message files made by another mail program (".eml"), read as received
// mail is: into the alias table's folders; a hostile one (names that climb
// out of folders) is imported as it came, its names left to whoever saves
// the attachments; one that is no message leaves nothing behind.
TEST_F(OutsideContactsSessionTest, AnInternetMessageFileIsImportedToo) {
  const std::string seeds = qv::testing::SourcePath("fuzz/corpus/message_file/");
  struct Case {
    const char* file;
    const char* alias;
    const char* subject;
    int attachments;
  };
  const Case cases[] = {
      {"order-multipart-alternative.eml", "", "Order n\xC2\xB0 42", -1},
      {"hostile-attachment-names.eml", "E-Mail", nullptr, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const mail::ImportResult result = connect.Session()->OutsideContacts().ImportMsgIntoFolder(seeds + c.file, c.alias);
    ASSERT_TRUE(result.item.HoldsObject()) << result.failure;
    EXPECT_EQ(GetMember(result.item, "MessageClass").ToString(), "IPM.Note");
    EXPECT_EQ(GetMember(GetMember(result.item, "Parent"), "Name").ToString(), "Deleted Items");
    if (c.subject) {
      EXPECT_EQ(GetMember(result.item, "Subject").ToString(), c.subject);
    }
    if (c.attachments >= 0) {
      EXPECT_EQ(GetMember(GetMember(result.item, "Attachments"), "Count").ToLong(), c.attachments);
    }
  }
  const long before = SetContacts();
  const mail::ImportResult none =
      connect.Session()->OutsideContacts().ImportMsgIntoFolder(seeds + "not-a-message.txt", "Contacts");
  EXPECT_FALSE(none.item.HoldsObject());
  EXPECT_NE(none.failure.find("could not be imported"), std::string::npos) << none.failure;
  EXPECT_EQ(SetContacts(), before);
}

// The 2000 client: the routing takes the standard contact's window away only
// once the capture is arranged.
class OutsideContactsOldClientSessionTest : public OutsideContactsSessionTest {
 protected:
  void SetUp() override {
    clientOptions.version = "9.0";
    OutsideContactsSessionTest::SetUp();
  }
  long OpenWindows() { return GetMember(GetMember(client->App(), "Inspectors"), "Count").ToLong(); }
};

TEST_F(OutsideContactsOldClientSessionTest, TheStandardContactsWindowClosesOnlyOnceTheCaptureIsArranged) {
  ASSERT_EQ(GetMember(client->App(), "Version").ToString(), "9.0");
  Variant mail;
  ASSERT_NO_THROW(mail = OpenMailFromUna());
  long before = 0;
  ASSERT_NO_THROW(before = SetContacts());

  // No: the person keeps their contact in its window, none is made.
  env.User().ExpectBox(kCaptureQuestion).Answer(7);
  Variant kept;
  ASSERT_NO_THROW(kept = StandardContactWithoutAddress("Una Known"));
  ASSERT_NO_THROW(OpenWindows());
  EXPECT_EQ(OpenWindows(), 2) << "the mail's and the contact's";
  EXPECT_EQ(GetMember(kept, "FullName").ToString(), "Una Known");
  EXPECT_EQ(SetContacts(), before);
  EXPECT_FALSE(Deferred() && !Deferred()->CustomData().IsEmpty());
  CallMember(GetMember(kept, "GetInspector"), "Close", {Variant::Long(1)});

  // Yes without an address: arranged from the mail's sender, and only then
  // the standard window goes.
  env.User().ExpectBox(kCaptureQuestion).Answer(6);
  StandardContactWithoutAddress("Una Known");
  ASSERT_TRUE(Deferred());
  EXPECT_EQ(Deferred()->CustomData().ToString(), "Una Known;una@outside.example;");
  EXPECT_EQ(OpenWindows(), 1) << "the mail's only";

  // Yes with an address (the client's own command): imported into the set.
  Deferred().reset();
  env.User().ExpectBox(kCaptureQuestion).Answer(6);
  AddSenderToContacts(mail);
  EXPECT_EQ(SetContacts(), before + 1);
  ASSERT_TRUE(Deferred());
  EXPECT_EQ(GetMember(Deferred()->OpenItem(), "Email1Address").ToString(), "una@outside.example");
}

}  // namespace
}  // namespace qv::session
