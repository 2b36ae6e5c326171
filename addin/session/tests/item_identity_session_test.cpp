// An item's identity and forms as a form's script reaches them through
// ClientObject, in a session started on the default folder set.
#include <gtest/gtest.h>

#include <string>

#include "addin/session/tests/started_session_fixture.h"
#include "platform/automation/object.h"

namespace qv::session::test {
namespace {

// The tests call ClientObject by member name, as a script would, and compare what comes back by
// identity. An Outlook item is known by its EntryID and a CDO message by its ID, and the two agree
// for the same stored item. Ask() serves calls that only return a value, and Inbox() reaches a
// default folder through the client itself.
class ItemIdentitySessionTest : public StartedSessionTest {
 protected:
  // The arguments are taken by value and moved on, so whatever a member writes back into them is
  // lost to the caller. A member with an output argument has to be called with an Args the test
  // holds itself.
  Variant Ask(const std::string& member, Args args) { return CallMember(clientObject, member, std::move(args)); }
  static std::string IdOf(const Variant& item) { return GetMember(item, "EntryID").ToString(); }
  Variant Inbox() {
    return CallMember(GetMember(Variant(ObjectPtr(client->App())), "Session"), "GetDefaultFolder",
                      {Variant::Long(outlook::olFolderInbox)});
  }
};

TEST_F(ItemIdentitySessionTest, AnItemIsFoundAgainByItsSearchKeyAndAnUnknownAliasFindsNothingQuietly) {
  const Variant contact = NewItem("Contacts", "FullName", "Sam Searched");
  const Variant key = Ask("GetSearchKey", {contact});
  ASSERT_EQ(key.ToString().size(), 32U);
  // The copy of its search key that the link rebuild writes: the client's
  // own search, which the session takes here, compares that copy.
  CallMember(GetMember(contact, "UserProperties"), "Add", {Variant(std::string("qvSearchKey")), Variant::Long(1)});
  LetMember(CallMember(GetMember(contact, "UserProperties"), "Find", {Variant(std::string("qvSearchKey"))}), "Value",
            key);
  // The property is written before this save, so that the stored item carries the copy when the
  // search runs.
  CallMember(contact, "Save");
  EXPECT_EQ(IdOf(Ask("GetItemFromSearchKey", {key})), IdOf(contact));
  EXPECT_EQ(IdOf(Ask("GetItemFromSearchKey", {key, Variant(std::string("Contacts"))})), IdOf(contact));
  // The third argument, false, asks for the message in place of the Outlook item, so the identity
  // is read from ID and not from EntryID.
  const Variant message = Ask("GetItemFromSearchKey", {key, Variant(std::string("Contacts")), Variant(false)});
  EXPECT_EQ(GetMember(message, "ID").ToString(), IdOf(contact)) << "its CDO message";
  // The key is still good here; the alias alone makes the search come back with Nothing.
  EXPECT_TRUE(Ask("GetItemFromSearchKey", {key, Variant(std::string("No Such Alias"))}).IsNothing());
  EXPECT_TRUE(Ask("GetItemFromSearchKey", {Variant(std::string())}).IsNothing());
  // An unexpected box would have failed the test.
}

TEST_F(ItemIdentitySessionTest, TheFormsOfAnItemAndItsFolder) {
  const Variant contact = NewItem("Contacts", "FullName", "Fay Forms");
  // The second argument is an output. It starts empty, and after the call args[1] holds the ID of
  // the store that the item's folder is in.
  Args args{contact, Variant(std::string())};
  const Variant message = Target(clientObject).Call("OutlookItem2MAPIMessage", args);
  EXPECT_EQ(GetMember(message, "ID").ToString(), IdOf(contact));
  EXPECT_EQ(args[1].ToString(), GetMember(GetMember(contact, "Parent"), "StoreID").ToString());
  EXPECT_EQ(GetMember(Ask("GetMAPIMessageFromItem", {contact}), "ID").ToString(), IdOf(contact));
  // The way back: the message made above leads to the same item again.
  EXPECT_EQ(IdOf(Ask("MapiMessage2OutlookItem", {message})), IdOf(contact));
  EXPECT_EQ(Ask("GetItemDefaultType", {contact}).ToString(), "Contact Item");
  EXPECT_EQ(Ask("GetItemDefaultMessageClass", {contact}).ToString(),
            GetMember(GetMember(contact, "Parent"), "DefaultMessageClass").ToString());
  const std::string changeKey = Ask("GetChangeKey", {contact}).ToString();
  EXPECT_EQ(changeKey.size(), 44U);
  // The item and its message give the same key. Nothing may be saved between the two reads, as a
  // save gives the item a new change key.
  EXPECT_EQ(Ask("GetChangeKey", {message}).ToString(), changeKey);
}

TEST_F(ItemIdentitySessionTest, AMailInTheInboxIsANoteItemInAMailboxAndAMailItemInAPersonalLocation) {
  const Variant mail = CallMember(GetMember(Inbox(), "Items"), "Add", {Variant(std::string("IPM.Note"))});
  LetMember(mail, "Subject", Variant(std::string("Typed")));
  CallMember(mail, "Save");
  runtime::SessionObjects& objects = connect.Session()->Objects();
  // The same mail is asked about twice and only SetupAs changes in between, so the type name
  // depends on the kind of setup as well as on the item.
  LetMember(runtime::ObjectOf(objects.General), "SetupAs", Variant(std::string("Mailbox-Online")));
  EXPECT_EQ(Ask("GetItemDefaultType", {mail}).ToString(), "Note Item");
  LetMember(runtime::ObjectOf(objects.General), "SetupAs", Variant(std::string("PST-Online")));
  EXPECT_EQ(Ask("GetItemDefaultType", {mail}).ToString(), "Mail Item");
}

TEST_F(ItemIdentitySessionTest, FieldValuesThroughClientObject) {
  const Variant contact = NewItem("Contacts", "FullName", "Wes Written");
  // The write has no result to check: it returns Empty, and success shows only when the field is
  // read back.
  EXPECT_TRUE(Ask("WriteFieldValue", {contact, Variant(std::string("CompanyName")), Variant(std::string("W Ltd"))})
                  .IsEmpty());
  EXPECT_EQ(GetMember(contact, "CompanyName").ToString(), "W Ltd");
  // This name goes through the same call as the built-in CompanyName, and GetFieldValue reads it
  // back by that name.
  Ask("WriteFieldValue", {contact, Variant(std::string("qvRegion")), Variant(std::string("West"))});
  EXPECT_EQ(Ask("GetFieldValue", {contact, Variant(std::string("qvRegion"))}).ToString(), "West");
  EXPECT_EQ(Ask("GetFieldValueFromItem", {contact, Variant(std::string("CompanyName"))}).ToString(), "W Ltd");
}

}  // namespace
}  // namespace qv::session::test
