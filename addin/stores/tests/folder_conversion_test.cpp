// Folders and messages between the client and CDO: EntryIDs, conversions
// both ways with the folder set as their cache, identity of folders and
// items, default folders of a store, and folders that can still be opened.
#include <gtest/gtest.h>

#include <string>

#include "addin/stores/folder_conversion.h"
#include "addin/stores/session_reads.h"
#include "addin/stores/store_folders.h"
#include "addin/stores/test_support/store_session_fixture.h"
#include "platform/automation/progid.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/store.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/item.h"

namespace qv::stores {
namespace {

using runtime::test::FakeObject;

// Logs on for each test, since the conversions reach folders and messages through the CDO session.
// Folders are compared by entry ID in hexadecimal, because one folder can have many wrapper
// objects.
class FolderConversionTest : public test::StoreSessionTest {
 protected:
  void SetUp() override {
    StoreSessionTest::SetUp();
    LogOn();
  }
  static std::string Id(const mapi::FolderPtr& f) { return mapi::ToHex(f->EntryId()); }
  mapi::FolderPtr Contacts() { return store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Contacts); }
  // Each call adds one more mailbox to the profile, so a test that needs the same store twice must
  // keep the pointer.
  mapi::StorePtr BobsMailbox() {
    mapi::StoreOptions bob;
    bob.ownerName = "Bob Builder";
    bob.alias = "bob";
    return store.profile->CreateStore(mapi::StoreKind::Mailbox, bob);
  }

  // Must come before conversion, which is only a reference into it. Both names lead to the same
  // object.
  StoreFolders folders{context, classes};
  FolderConversion& conversion = folders.conversion;
};

TEST_F(FolderConversionTest, SafeEntryIdReadsTheMapiEntryIdThroughTheSafeItem) {
  Variant contact = SavedItem(Contacts(), "Ann", "IPM.Contact");
  EXPECT_EQ(conversion.SafeEntryID(contact), GetMember(contact, "EntryID").ToString());
  // Counts the safe items made. The contact needs one, the CDO message below gives its ID itself,
  // the folder needs a second, and Nothing needs none, which makes the 2 at the end.
  EXPECT_EQ(neighbours.calls["SafeItem"], 1);
  Variant message = CallMember(CdoSession(objects), "GetMessage", {GetMember(contact, "EntryID")});
  EXPECT_EQ(conversion.SafeEntryID(message), GetMember(contact, "EntryID").ToString()) << "a CDO message itself";
  EXPECT_EQ(conversion.SafeEntryID(OutlookFolder(store.root)), Id(store.root)) << "a folder's safe wrapper";
  EXPECT_EQ(conversion.SafeEntryID(Variant::Nothing()), "");
  EXPECT_EQ(neighbours.calls["SafeItem"], 2);
}

TEST_F(FolderConversionTest, ASafeItemsIdIsItsEntryIdFieldAsHexadecimalText) {
  // The id as the safe item's Fields gives it and MAPIUtils writes it out.
  auto throughFields = [&](const Variant& item) {
    bool save = false;
    const Variant safe = neighbours.SafeItem(item, save);
    const Variant field = CallMember(safe, "Fields", {Variant::Long(tag::kEntryId)});
    if (field.IsEmpty()) return std::string();
    return CallMember(CreateObject("Redemption.MAPIUtils"), "HrArrToString", {field}).ToString();
  };
  struct Case {
    const char* what;
    Variant item;
  };
  const Case cases[] = {
      {"a contact of the mailbox", SavedItem(Contacts(), "Ann", "IPM.Contact")},
      {"an item of the set's store", SavedItem(store.root, "Order", "IPM.Note")},
      {"an item of another mailbox", SavedItem(BobsMailbox()->GetDefaultFolder(mapi::DefaultFolder::Inbox), "Hi")},
      {"an item never saved", Variant(client->WrapMessage(Contacts()->CreateMessage()))},
  };
  for (const Case& c : cases) {
    const std::string plain = throughFields(c.item);
    EXPECT_EQ(conversion.SafeEntryID(c.item), plain) << c.what;
    // Without this check two empty results would pass as equal. Exactly one case, the unsaved
    // item, may have no ID.
    EXPECT_EQ(plain.empty(), std::string(c.what) == "an item never saved") << c.what;
  }
}

TEST_F(FolderConversionTest, AShortIdGivesWayToTheClientsWhenTheRootIsInAPersonalFile) {
  // Hides the fixture's client in this test. Its ID is plainly unlike the one the safe item gives,
  // so each result shows where it came from.
  auto client = FakeObject::Make("ContactItem");
  client->With("EntryID", Variant("CLIENTS-OWN-ID"));
  neighbours.safeItem = [&](const Variant&, bool&) {
    auto safe = FakeObject::Make("SafeContactItem");
    safe->With("Item", Variant(ObjectPtr(client)));
    // Gives the same 48 characters for whatever field is asked, standing in for a short entry ID.
    safe->WithGetter("Fields", [](Args&) { return Variant(std::string(48, 'A')); });
    return Variant(ObjectPtr(safe));
  };
  // The item stays the same for all three calls and only the root changes: none, then a public
  // folder, then a folder of a personal file. Only the last makes the client's own ID win.
  Variant item = Variant(ObjectPtr(client));
  EXPECT_EQ(conversion.SafeEntryID(item), std::string(48, 'A')) << "no root yet";
  general->With("QuorvelFolder", OutlookFolder(store.root));
  EXPECT_EQ(conversion.SafeEntryID(item), std::string(48, 'A')) << "a public root";
  general->With("QuorvelFolder", OutlookFolder(store.fileRoot));
  EXPECT_EQ(conversion.SafeEntryID(item), "CLIENTS-OWN-ID");
}

TEST_F(FolderConversionTest, TheStandardIdIsTheObjectsOwn) {
  // With this option on, the ID is read straight from the object, whether it is a client item, a
  // CDO message or a safe item.
  loaded.held["Use Standard Outlook ID"] = Variant(true);
  Variant contact = SavedItem(Contacts(), "Ann", "IPM.Contact");
  const std::string id = GetMember(contact, "EntryID").ToString();
  Variant message = CallMember(CdoSession(objects), "GetMessage", {Variant(id)});
  // Made here and not through the neighbours, so it does not add to the count that must stay 0.
  Variant safe(CreateObject("Redemption.SafeContactItem"));
  LetMember(safe, "Item", contact);
  EXPECT_EQ(conversion.SafeEntryID(contact), id);
  EXPECT_EQ(conversion.SafeEntryID(message), id);
  EXPECT_EQ(conversion.SafeEntryID(safe), id);
  EXPECT_EQ(neighbours.calls["SafeItem"], 0) << "no safe item is made";
  auto idOnly = FakeObject::Make("Thing");
  // Has an ID but no EntryID, the shape of a CDO object, so the second property name has to be
  // tried.
  idOnly->With("ID", Variant("00FEED"));
  EXPECT_EQ(conversion.SafeEntryID(Variant(ObjectPtr(idOnly))), "00FEED");
}

TEST_F(FolderConversionTest, AMailboxFolderOfNoClassGetsATemporaryClassAfterTheStartUp) {
  Variant contacts = OutlookFolder(Contacts());
  // Passed in and out. A caller without a session gets the one that was used, and can hand it to
  // the next call.
  Variant session = Variant::Nothing();
  Variant cdoFolder = conversion.OutlookFolder2MapiFolder(contacts, session);
  ASSERT_EQ(TypeNameOf(cdoFolder), "Folder");
  EXPECT_EQ(GetMember(cdoFolder, "ID").ToString(), Id(Contacts()));
  EXPECT_EQ(session.AsObject(), CdoSession(objects).AsObject()) << "the session is written back";
  EXPECT_TRUE(folderSet.classes.empty()) << "not before the start-up is complete";

  // From here on a conversion may add to the folder set, which serves as its cache.
  objects.StartupComplete = true;
  Variant again = conversion.OutlookFolder2MapiFolder(contacts, session);
  ASSERT_EQ(folderSet.classes.size(), 1U);
  auto temporary = folderSet.classes[0];
  // The folder's name in square brackets, so Contacts becomes [Contacts] and the temporary class
  // stays distinct from a regular one named Contacts.
  EXPECT_EQ(temporary->alias, "[Contacts]");
  EXPECT_EQ(GetMember(temporary->folder, "EntryID").ToString(), Id(Contacts()));
  EXPECT_EQ(temporary->mapiFolder.AsObject(), again.AsObject());

  // Passes a new client object for the same folder. The class must be found by the folder's
  // identity, while the CDO folder returned must be the very object cached before.
  Variant third = conversion.OutlookFolder2MapiFolder(OutlookFolder(Contacts()), session);
  EXPECT_EQ(third.AsObject(), again.AsObject()) << "taken from the class";
  EXPECT_EQ(folderSet.classes.size(), 1U) << "nothing added";

  conversion.OutlookFolder2MapiFolder(OutlookFolder(store.online), session);
  EXPECT_EQ(folderSet.classes.size(), 1U) << "a public folder gets no temporary class";
  EXPECT_TRUE(conversion.OutlookFolder2MapiFolder(Variant::Nothing(), session).IsNothing());
}

TEST_F(FolderConversionTest, AQuorvelFoldersCdoFormComesFromItsClass) {
  objects.StartupComplete = true;
  Variant root = OutlookFolder(store.root);
  auto cls = folderSet.Put("Quorvel", root);
  // Filled in beforehand, so returning this same object proves that the class was used.
  cls->mapiFolder = CdoFolder(store.root);
  Variant session = Variant::Nothing();
  EXPECT_EQ(conversion.OutlookFolder2MapiFolder(OutlookFolder(store.root), session).AsObject(),
            cls->mapiFolder.AsObject());
  // The session is written back only when CDO is used, so a session that is still Nothing shows
  // that the cache answered alone.
  EXPECT_TRUE(session.IsNothing()) << "CDO was not asked";
  cls->alias = "Quorvel";
  // A class of another folder is left alone.
  EXPECT_EQ(GetMember(conversion.OutlookFolder2MapiFolder(OutlookFolder(store.online), session), "ID").ToString(),
            Id(store.online));
  EXPECT_EQ(folderSet.classes.size(), 1U);
}

TEST_F(FolderConversionTest, MessagesAndFoldersBackToTheClient) {
  Variant contact = SavedItem(Contacts(), "Ann", "IPM.Contact");
  // Starts empty and is filled with the ID of the store the item lies in, here the mailbox.
  std::string storeId;
  Variant message = conversion.OutlookMessage2MapiMessage(contact, storeId);
  ASSERT_EQ(TypeNameOf(message), "Message");
  EXPECT_EQ(storeId, mapi::ToHex(store.mailbox->EntryId())) << "filled in for the caller";

  Variant client = conversion.MapiFolder2OutlookFolder(CdoFolder(store.online));
  ASSERT_EQ(TypeNameOf(client), "MAPIFolder");
  EXPECT_EQ(GetMember(client, "EntryID").ToString(), Id(store.online));
  EXPECT_TRUE(conversion.MapiFolder2OutlookFolder(Variant::Nothing()).IsNothing());

  // After the start-up, a folder of the root's store is taken from the set.
  auto kept = FakeObject::Make("MAPIFolder");
  auto cls = folderSet.Put("Contacts", Variant(ObjectPtr(kept)));
  cls->folderId = Id(store.online);
  // The set is used only for folders in the root's store, so a root must be known before the
  // start-up flag can make a difference.
  general->With("QuorvelFolder", OutlookFolder(store.root));
  EXPECT_EQ(GetMember(conversion.MapiFolder2OutlookFolder(CdoFolder(store.online)), "EntryID").ToString(),
            Id(store.online))
      << "not before the start-up";
  objects.StartupComplete = true;
  // The same call as above with only the start-up flag changed. It now returns the object kept in
  // the set instead of a newly opened folder.
  EXPECT_EQ(conversion.MapiFolder2OutlookFolder(CdoFolder(store.online)).AsObject(), ObjectPtr(kept));
}

TEST_F(FolderConversionTest, SameFolderOrItem) {
  Variant contact = SavedItem(Contacts(), "Ann", "IPM.Contact");
  Variant other = SavedItem(Contacts(), "Bob", "IPM.Contact");
  Variant contactMessage = CallMember(CdoSession(objects), "GetMessage", {GetMember(contact, "EntryID")});
  // The pairs cover both interfaces in both roles. A cached copy is another folder object that
  // counts as the same through its search key, while two objects that have no keys at all must not
  // count as equal for lack of them.
  const struct {
    const char* what;
    Variant first, second;
    bool same;
  } cases[] = {
      {"client folder and its CDO folder", OutlookFolder(store.online), CdoFolder(store.online), true},
      {"two CDO folders of one folder", CdoFolder(store.root), CdoFolder(store.root), true},
      {"two folders", OutlookFolder(store.online), OutlookFolder(store.root), false},
      {"a cached copy and its folder (one search key)", OutlookFolder(store.cachedCopy), OutlookFolder(store.online),
       true},
      {"an item and its CDO message", contact, contactMessage, true},
      {"two items", contact, other, false},
      {"an item and Nothing", contact, Variant::Nothing(), false},
      {"a personal file's folder, both faces", OutlookFolder(store.fileRoot), CdoFolder(store.fileRoot), true},
      {"a personal file's folder and another", OutlookFolder(store.fileRoot), OutlookFolder(store.online), false},
      {"objects without keys", Variant(ObjectPtr(FakeObject::Make("Thing"))),
       Variant(ObjectPtr(FakeObject::Make("Thing"))), false},
  };
  for (const auto& c : cases) EXPECT_EQ(conversion.IsSameFolderOrItem(c.first, c.second), c.same) << c.what;
}

TEST_F(FolderConversionTest, DefaultFoldersOfAStoreInEachNumbering) {
  Variant own = InfoStoreOf(store.mailbox);
  // The numbers are the client's and must be translated, because CDO counts its default folders
  // differently: the Inbox is 6 in Outlook and 1 in CDO.
  const struct {
    std::int32_t number;
    mapi::DefaultFolder folder;
  } cases[] = {{outlook::olFolderTasks, mapi::DefaultFolder::Tasks},
               {outlook::olFolderCalendar, mapi::DefaultFolder::Calendar},
               {outlook::olFolderInbox, mapi::DefaultFolder::Inbox},
               {outlook::olFolderContacts, mapi::DefaultFolder::Contacts},
               {outlook::olFolderDeletedItems, mapi::DefaultFolder::DeletedItems}};
  for (const auto& c : cases) {
    // For the session user's own store no folder needs to be given, so Nothing is passed.
    Variant found = conversion.GetDefaultFolderFromFolder(own, Variant::Nothing(), c.number);
    ASSERT_EQ(TypeNameOf(found), "Folder") << c.number;
    EXPECT_EQ(GetMember(found, "ID").ToString(), Id(store.mailbox->GetDefaultFolder(c.folder))) << c.number;
  }
  // Drafts has no number in CDO to translate to, and the answer must be Nothing rather than some
  // other folder.
  EXPECT_TRUE(conversion.GetDefaultFolderFromFolder(own, Variant::Nothing(), outlook::olFolderDrafts).IsNothing())
      << "CDO has no Drafts";

  // For another user's store the folder passed in matters. Bob's Tasks folder is recognised as the
  // default one and comes back.
  auto bob = BobsMailbox();
  auto bobsTasks = bob->GetDefaultFolder(mapi::DefaultFolder::Tasks);
  Variant found = conversion.GetDefaultFolderFromFolder(InfoStoreOf(bob), CdoFolder(bobsTasks), outlook::olFolderTasks);
  ASSERT_EQ(TypeNameOf(found), "Folder");
  EXPECT_EQ(GetMember(found, "ID").ToString(), Id(bobsTasks));
  // Holds tasks too but lies one level below the default folder. The right item type is not
  // enough, so the answer is Nothing.
  auto later = bobsTasks->CreateSubfolder("Later", "IPF.Task");
  EXPECT_TRUE(conversion.GetDefaultFolderFromFolder(InfoStoreOf(bob), CdoFolder(later), outlook::olFolderTasks)
                  .IsNothing());
}

TEST_F(FolderConversionTest, AFolderIsValidWhileItsEntryIdCanBeRead) {
  Variant root = OutlookFolder(store.root);
  // A valid folder comes back as the same object, not as a newly opened one.
  EXPECT_EQ(conversion.ValidMAPIfolder(root).AsObject(), root.AsObject());
  // Has the type name of a folder but no EntryID to read, so the type name alone does not make it
  // valid.
  Variant notAFolder(ObjectPtr(FakeObject::Make("MAPIFolder")));
  EXPECT_TRUE(conversion.ValidMAPIfolder(notAFolder).IsNothing());
  EXPECT_TRUE(conversion.ValidMAPIfolder(Variant::Nothing()).IsNothing());
}

}  // namespace
}  // namespace qv::stores
