// The forms of one item and the ways back to it: OutlookItem2MAPIMessage,
// GetMAPIMessageFromItem, GetItemDefaultType, GetItemDefaultMessageClass and
// GetItemFromSearchKey, as C++ calls and as ClientObject members.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/links/client_item_identity.h"
#include "addin/links/tests/item_identity_fixture.h"
#include "addin/runtime/entry_ids.h"
#include "platform/automation/try.h"

namespace qv::links::test {
namespace {

// Puts the same item to the conversions in several forms, as client item, CDO message and safe
// item, and follows it back from its search key. The boxes record what would have been shown to
// the user, so a test can tell a quiet Nothing from a reported failure.
class ItemConversionsTest : public ItemIdentityPartsTest {
 protected:
  Variant Contacts() { return DefaultFolder(outlook::olFolderContacts); }
  Variant Inbox() { return DefaultFolder(outlook::olFolderInbox); }
  // SafeItem hands back a save flag by reference; these tests have no use for it.
  Variant Safe(const Variant& item) {
    bool save = false;
    return identity.SafeItem(item, save);
  }
  std::string IdOf(const Variant& message) { return GetMember(message, "ID").ToString(); }
  // The copy of its search key that the link rebuild writes: the client's
  // own search (the key-field search's way in a mailbox) compares it.
  void KeepSearchKeyCopy(const Variant& item) {
    // The key has to be written and then saved, as the search looks at stored items.
    fields.WriteUserProperty(item, "qvSearchKey", Variant(identity.SearchKey(item)));
    CallMember(item, "Save");
  }
};

TEST_F(ItemConversionsTest, EachMethodForEachKindOfObject) {
  const Variant contact = SavedIn(Contacts(), "IPM.Contact", "Kinds");
  const std::string id = runtime::EntryIDOf(contact);
  // All three forms stand for one stored contact, so each has to lead to the same message ID, type
  // and class.
  const struct {
    const char* kind;
    Variant object;
  } kinds[] = {{"client item", contact}, {"CDO message", CdoMessage(id)}, {"safe item", Safe(contact)}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind);
    // Fresh in each round, because OutlookItem2MAPIMessage fills in an empty store ID and would
    // use a filled one as given.
    std::string storeId;
    EXPECT_EQ(IdOf(conversions.OutlookItem2MAPIMessage(k.object, storeId)), id);
    EXPECT_EQ(IdOf(conversions.GetMAPIMessageFromItem(k.object)), id);
    EXPECT_EQ(conversions.GetItemDefaultType(k.object), "Contact Item");
    EXPECT_EQ(conversions.GetItemDefaultMessageClass(k.object), "IPM.Contact");
  }
  EXPECT_TRUE(boxes.shown.empty());

  std::string storeId;
  EXPECT_TRUE(conversions.OutlookItem2MAPIMessage(Variant::Nothing(), storeId).IsNothing());
  EXPECT_TRUE(conversions.GetMAPIMessageFromItem(Variant::Nothing()).IsNothing());
  EXPECT_EQ(conversions.GetItemDefaultMessageClass(Variant::Nothing()), "");
  EXPECT_TRUE(boxes.shown.empty()) << "Nothing has no folder: no report";
  // Unlike the three calls above, this one reports a failure: the answer is empty text and one box
  // is shown.
  EXPECT_EQ(conversions.GetItemDefaultType(Variant::Nothing()), "");
  ASSERT_EQ(boxes.shown.size(), 1U) << "no folder object takes Nothing";
  // rfind with position 0 can match only at the start, so this asks whether the prompt begins with
  // the method's name.
  EXPECT_EQ(boxes.shown[0].prompt.rfind("GetItemDefaultType - ", 0), 0U) << boxes.shown[0].prompt;
}

TEST_F(ItemConversionsTest, AnItemsTypeIsThatOfItsFolderAndAMessageIsOfItsOwnClass) {
  // A mail among contacts sets the folder's kind against the item's class: the client item answers
  // by its folder, the CDO message by its own class.
  const Variant mail = SavedIn(Contacts(), "IPM.Note", "A mail among contacts");
  EXPECT_EQ(conversions.GetItemDefaultType(mail), "Contact Item");
  EXPECT_EQ(conversions.GetItemDefaultType(CdoMessage(runtime::EntryIDOf(mail))), "Note Item");
  EXPECT_EQ(conversions.GetItemDefaultType(Contacts()), "Contact Item") << "a client folder";
  // OutlookFolder2MapiFolder takes the session by reference, so the variable stays in this scope
  // while the CDO folder is used.
  Variant session = Variant::Nothing();
  const Variant cdoFolder = conversion.OutlookFolder2MapiFolder(Contacts(), session);
  ASSERT_EQ(TypeNameOf(cdoFolder), "Folder");
  EXPECT_EQ(conversions.GetItemDefaultType(cdoFolder), "Contact Item") << "a CDO folder by its container class";
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ItemConversionsTest, AMailInTheInboxIsANoteItemUnlessTheStoreLocationIsPersonal) {
  const Variant mail = SavedIn(Inbox(), "IPM.Note", "Inbox mail");
  // The two locations that begin with PST turn the type into Mail Item; the mailbox, the offline
  // one and an empty location keep Note Item. The mail is the same throughout, so the location
  // alone decides.
  const struct {
    const char* location;
    const char* type;
  } cases[] = {{"Mailbox-Online", "Note Item"}, {"Exch-Offline", "Note Item"}, {"PST-Online", "Mail Item"},
               {"PST-Offline", "Mail Item"}, {"", "Note Item"}};
  for (const auto& c : cases) {
    SetStoreLocation(c.location);
    EXPECT_EQ(conversions.GetItemDefaultType(mail), c.type) << c.location;
  }
}

TEST_F(ItemConversionsTest, TheTypeOfAMessageClass) {
  // The type comes from the second part of the class: IPM.Contact.Company gives Contact Item, and
  // IPF.Contact does too, so the first part is not decisive. The personal flag matters for Note
  // alone, also in IPM.Note.Custom, while IPM.Notes is another word and stays Notes Item. A class
  // without a second part, such as IPM, comes back as it is.
  const struct {
    const char* messageClass;
    bool personal;
    const char* type;
  } cases[] = {
      {"IPM.Contact", false, "Contact Item"},     {"IPM.Contact.Company", false, "Contact Item"},
      {"IPM.Note", false, "Note Item"},           {"IPM.Note", true, "Mail Item"},
      {"IPM.Note.Custom", true, "Mail Item"},     {"IPM.Notes", true, "Notes Item"},
      {"IPM.Appointment", true, "Appointment Item"}, {"IPM.Activity", false, "Activity Item"},
      {"IPM.Post", false, "Post Item"},           {"IPM.Task", false, "Task Item"},
      {"IPF.Contact", false, "Contact Item"},     {"IPM", true, "IPM"},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ItemTypeOfMessageClass(c.messageClass, c.personal), c.type) << c.messageClass << " " << c.personal;
  }
}

TEST_F(ItemConversionsTest, TheDefaultMessageClassIsThatOfTheFoldersDefaultForm) {
  // The folder's form differs from the IPM.Contact the item is saved with, so the answer shows
  // which of the two was used.
  conversionStores.formByFolderName["Contacts"] = "IPM.Contact.Company";
  const Variant contact = SavedIn(Contacts(), "IPM.Contact", "Company form");
  EXPECT_EQ(conversions.GetItemDefaultMessageClass(contact), "IPM.Contact.Company");
  EXPECT_EQ(conversions.GetItemDefaultMessageClass(CdoMessage(runtime::EntryIDOf(contact))), "IPM.Contact.Company");
  // Not saved and thus without an EntryID, yet its folder is already known, and that is enough for
  // this question.
  const Variant unsaved = CallMember(GetMember(Contacts(), "Items"), "Add", {});
  EXPECT_EQ(conversions.GetItemDefaultMessageClass(unsaved), "IPM.Contact.Company") << "a new item has its folder";
}

TEST_F(ItemConversionsTest, ANeverSavedItemHasNoMessageAndAnEmptyStoreIdIsHandedBack) {
  const Variant unsaved = CallMember(GetMember(Contacts(), "Items"), "Add", {});
  // A valid store ID is given, so the missing message is due to the item, which has no EntryID
  // yet.
  std::string storeId = mapi::ToHex(store.mailbox->EntryId());
  EXPECT_TRUE(conversions.OutlookItem2MAPIMessage(unsaved, storeId).IsNothing());

  const Variant contact = SavedIn(Contacts(), "IPM.Contact", "Stored");
  std::string empty;
  EXPECT_EQ(IdOf(conversions.OutlookItem2MAPIMessage(contact, empty)), runtime::EntryIDOf(contact));
  EXPECT_EQ(empty, GetMember(Contacts(), "StoreID").ToString()) << "the folder's store, handed back";
  // A store ID that is given is neither corrected nor replaced: the search in the wrong store
  // finds nothing, and the text comes back unchanged.
  std::string wrong = mapi::ToHex(store.publicStore->EntryId());
  EXPECT_TRUE(conversions.OutlookItem2MAPIMessage(contact, wrong).IsNothing()) << "the store given is asked";
  EXPECT_EQ(wrong, mapi::ToHex(store.publicStore->EntryId()));
}

TEST_F(ItemConversionsTest, AMessageWhoseFolderNamesAnotherStoreIsFoundInTheRootsStore) {
  const Variant contact = SavedIn(Contacts(), "IPM.Contact", "Moved store");
  // The parent claims the public store while the EntryID belongs to a contact in the mailbox, so a
  // look in the parent's store alone cannot find the message.
  auto elsewhere = runtime::test::FakeObject::Make("MAPIFolder");
  elsewhere->With("StoreID", Variant(mapi::ToHex(store.publicStore->EntryId())));
  auto stranger = runtime::test::FakeObject::Make("ContactItem");
  stranger->With("Parent", Variant(ObjectPtr(elsewhere)));
  // The entry is filed under the object's address, so the stranger must stay alive as long as the
  // lookup is used.
  conversionStores.entryIds[stranger.get()] = runtime::EntryIDOf(contact);
  EXPECT_EQ(IdOf(conversions.GetMAPIMessageFromItem(Variant(ObjectPtr(stranger)))), runtime::EntryIDOf(contact));
  // Takes away the root the second look depends on. The same call now gives Nothing, and does so
  // without a box.
  objects.General = nullptr;
  EXPECT_TRUE(conversions.GetMAPIMessageFromItem(Variant(ObjectPtr(stranger))).IsNothing());
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ItemConversionsTest, AnItemIsFoundAgainByItsSearchKey) {
  // An alias without a folder is put in first, so a search through the whole set has to get past
  // it to reach the others.
  folderSet.Put("Empty", Variant::Nothing());
  folderSet.Put("Contacts", Contacts());
  folderSet.Put("Tasks", DefaultFolder(outlook::olFolderTasks));
  const Variant contact = SavedIn(Contacts(), "IPM.Contact", "Searched contact");
  const Variant task = SavedIn(DefaultFolder(outlook::olFolderTasks), "IPM.Task", "Searched task");
  // Without these copies the search in the mailbox has nothing to compare the key with.
  KeepSearchKeyCopy(contact);
  KeepSearchKeyCopy(task);
  const std::string key = identity.SearchKey(task);
  ASSERT_EQ(key.size(), 32U);

  // The empty alias searches the whole set. The last argument picks the form of the answer: true
  // gives the client item, false the CDO message.
  EXPECT_EQ(runtime::EntryIDOf(conversions.GetItemFromSearchKey(key, "", true)), runtime::EntryIDOf(task));
  const Variant message = conversions.GetItemFromSearchKey(key, "", false);
  EXPECT_EQ(TypeNameOf(message), "Message");
  EXPECT_EQ(IdOf(message), runtime::EntryIDOf(task));
  EXPECT_EQ(runtime::EntryIDOf(conversions.GetItemFromSearchKey(key, "Tasks", true)), runtime::EntryIDOf(task));
  EXPECT_EQ(runtime::EntryIDOf(conversions.GetItemFromSearchKey(identity.SearchKey(contact), "", true)),
            runtime::EntryIDOf(contact));

  EXPECT_TRUE(conversions.GetItemFromSearchKey(key, "Contacts", true).IsNothing()) << "only the alias's folder";
  EXPECT_TRUE(conversions.GetItemFromSearchKey(key, "Nowhere", true).IsNothing()) << "an alias not in the set";
  EXPECT_TRUE(conversions.GetItemFromSearchKey("", "", true).IsNothing());
  EXPECT_TRUE(conversions.GetItemFromSearchKey(std::string(32, '0'), "", true).IsNothing());
  EXPECT_TRUE(boxes.shown.empty()) << "nothing found is no failure";

  // Now the folder lookup itself fails. The answer is Nothing, as for a key not found, but this
  // time a box names the method.
  conversionFolders.broken = true;
  EXPECT_TRUE(conversions.GetItemFromSearchKey(key, "Tasks", true).IsNothing());
  ASSERT_EQ(boxes.shown.size(), 1U);
  EXPECT_EQ(boxes.shown[0].prompt.rfind("GetItemFromSearchKey - ", 0), 0U) << boxes.shown[0].prompt;
}

TEST_F(ItemConversionsTest, ClientObjectMembersWhileTheSessionLives) {
  folderSet.Put("Contacts", Contacts());
  const Variant contact = SavedIn(Contacts(), "IPM.Contact", "Through ClientObject");
  KeepSearchKeyCopy(contact);
  const Variant caller(ClientObject::Create(clientSession));
  // Held by pointer so that the test can end the members before the caller object goes.
  auto members = std::make_unique<ClientItemIdentity>(conversions, values, forms);
  HandMembers(*members);

  // Called with a list of its own, so that the store ID written into the second argument can be
  // read afterwards.
  Args args{contact, Variant(std::string())};
  const Variant message = Target(caller).Call("OutlookItem2MAPIMessage", args);
  EXPECT_EQ(IdOf(message), runtime::EntryIDOf(contact));
  EXPECT_EQ(args[1].ToString(), GetMember(Contacts(), "StoreID").ToString()) << "by reference";
  // Bit 1 is set and bit 0 is not: the second argument is handed back by reference, the first is
  // not.
  EXPECT_EQ(caller.AsObject()->ByRefMask("OutlookItem2MAPIMessage"), 0b10U);
  EXPECT_EQ(IdOf(CallMember(caller, "OutlookItem2MAPIMessage", {contact})), runtime::EntryIDOf(contact));
  EXPECT_EQ(CallMember(caller, "GetItemDefaultType", {contact}).ToString(), "Contact Item");
  EXPECT_EQ(CallMember(caller, "GetItemDefaultMessageClass", {contact}).ToString(), "IPM.Contact");
  EXPECT_EQ(IdOf(CallMember(caller, "GetMAPIMessageFromItem", {contact})), runtime::EntryIDOf(contact));
  const Variant key(identity.SearchKey(contact));
  // Alias and form may be left out. The next call passes both, with false for the form, and gets
  // the CDO message.
  EXPECT_EQ(runtime::EntryIDOf(CallMember(caller, "GetItemFromSearchKey", {key})), runtime::EntryIDOf(contact));
  EXPECT_EQ(TypeNameOf(CallMember(caller, "GetItemFromSearchKey", {key, Variant(std::string()), Variant(false)})),
            "Message");
  EXPECT_TRUE(CallMember(caller, "GetItemFromSearchKey", {key, Variant(std::string("Nowhere"))}).IsNothing());
  EXPECT_TRUE(boxes.shown.empty());

  // The session ends before the members are destroyed. The caller object is still held here, and
  // its call must raise an error and not reach the members that are gone.
  clientSession.End();
  members.reset();
  EXPECT_EQ(ErrorNumberOf([&] { CallMember(caller, "GetMAPIMessageFromItem", {contact}); }), err::ObjectNotSet)
      << "gone with the session";
}

}  // namespace
}  // namespace qv::links::test
