// The root test and the search of hidden messages by subject and class.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/stores/root_test.h"
#include "addin/stores/store_folders.h"
#include "addin/stores/test_support/store_session_fixture.h"
#include "platform/automation/collection.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"

namespace qv::stores {
namespace {

using runtime::test::FakeObject;

// Runs the real RootSearch over the fixture's stores, with the neighbours' key-field search open
// to replacement. Some tests set `neighbours.findByKey` to dictate a marker or an error; the
// others add hidden messages to folders and compare what the search returns.
class RootSearchTest : public test::StoreSessionTest {
 protected:
  // The CDO session is opened for every test here, because the root test also opens the folder's
  // store when there is a session.
  void SetUp() override {
    StoreSessionTest::SetUp();
    LogOn();
  }
  std::vector<std::string> Subjects(const Variant& found) {
    std::vector<std::string> subjects;
    auto list = std::dynamic_pointer_cast<Collection>(found.AsObject());
    // Nothing and a single message also end here as an empty list, so a test that must tell them
    // from an empty collection checks the type first.
    if (!list) return subjects;
    for (const auto& m : list->Items()) subjects.push_back(GetMember(m, "Subject").ToString());
    return subjects;
  }
  std::size_t HiddenCount(const mapi::FolderPtr& folder) { return folder->ContentIds(true).size(); }

  StoreFolders folders{context, classes};
  // Must stay below `folders`: members are initialised in the order of their declaration, and this
  // one takes references from it.
  RootSearch search{context, folders.conversion, folders};
};

// The marker decides, not the way the folder is given: the same root passes as an Outlook and as a
// CDO folder, and a root in a store file passes too.
TEST_F(RootSearchTest, ARootHoldsTheMarkerAndItsStoreOpens) {
  EXPECT_TRUE(search.ValidQuorvelRootFolder(OutlookFolder(store.root)));
  EXPECT_TRUE(search.ValidQuorvelRootFolder(CdoFolder(store.root)));
  EXPECT_TRUE(search.ValidQuorvelRootFolder(OutlookFolder(store.fileRoot)));
  EXPECT_FALSE(search.ValidQuorvelRootFolder(OutlookFolder(store.online))) << "a folder-location message, no marker";
  EXPECT_FALSE(search.ValidQuorvelRootFolder(OutlookFolder(store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Inbox))));
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(RootSearchTest, AMarkerWhoseStoreCdoCannotOpenIsNoRoot) {
  auto folder = FakeObject::Make("MAPIFolder");
  folder->With("StoreID", Variant("00FF"));
  // The replaced search reports a marker whatever the folder holds, so the store that cannot be
  // opened is the one possible reason for the first false. The expectations inside run at each
  // search.
  neighbours.findByKey = [](const std::string& field, const std::string& value, const Variant&, bool asItem,
                            bool hidden) {
    EXPECT_EQ(field, "3604510");
    EXPECT_EQ(value, "IPM.Note.Quorvel");
    EXPECT_TRUE(asItem);
    EXPECT_TRUE(hidden);
    return Variant(ObjectPtr(FakeObject::Make("PostItem")));
  };
  EXPECT_FALSE(search.ValidQuorvelRootFolder(Variant(ObjectPtr(folder))));
  // Without a session the store cannot be tried, and the same folder now passes on its marker
  // alone.
  cdo->Logoff();
  EXPECT_TRUE(search.ValidQuorvelRootFolder(Variant(ObjectPtr(folder)))) << "without a CDO session only the marker";
}

TEST_F(RootSearchTest, AFailingSearchIsShownAndIsNoRoot) {
  // The return type is written out because Raise leaves by an exception and the body has no return
  // from which it could be deduced.
  neighbours.findByKey = [](const std::string&, const std::string&, const Variant&, bool, bool) -> Variant {
    Raise(err::Hresult(0x80040115), "Quorvel", "the server is not available");
  };
  EXPECT_FALSE(search.ValidQuorvelRootFolder(OutlookFolder(store.root)));
  ASSERT_EQ(boxes.shown.size(), 1U);
  EXPECT_EQ(boxes.shown[0].prompt,
            "Quorvel\n" + std::to_string(err::Hresult(0x80040115)) + "\tthe server is not available");
  EXPECT_EQ(boxes.shown[0].buttons, 0);
}

// The arguments after the folder are subject, class, this folder only, all matches and folder ID;
// an empty text sets no condition. A folder-location search stays in the given folder even though
// the fourth argument permits subfolders.
TEST_F(RootSearchTest, AClientFoldersOwnFolderLocationMessage) {
  Variant found = search.FindMessageBySubjectAndType(OutlookFolder(store.online), "", kFolderLocationClass, false,
                                                     false, "");
  ASSERT_EQ(TypeNameOf(found), "Message");
  EXPECT_EQ(GetMember(found, "Subject").ToString(), "Contacts");
  EXPECT_EQ(neighbours.calls["FindMessageByKeyField"], 1) << "one key-field search";

  auto parent = store.root->CreateSubfolder("Without", "IPF.Note");
  // The one matching message lies a level deeper, so any descent would find it.
  mapi::testing::AddFolderLocation(*parent->CreateSubfolder("Below", "IPF.Note"), "Below");
  EXPECT_TRUE(search.FindMessageBySubjectAndType(OutlookFolder(parent), "", kFolderLocationClass, false, false, "")
                  .IsNothing())
      << "subfolders are not searched";
}

TEST_F(RootSearchTest, AllMatchesKeepOnePerSubjectBelowAndDropRecentFiles) {
  auto top = store.root->CreateSubfolder("Views", "IPF.Note");
  // Two obsolete messages side by side: deleting the first moves the
  // second into its place, where it is met too.
  mapi::testing::AddMessage(*top, "Recent File", "IPM.Quorvel.RecentFiles", true);
  mapi::testing::AddMessage(*top, "Recent File", "IPM.Quorvel.RecentFiles", true);
  mapi::testing::AddMessage(*top, "Default", "IPM.Quorvel.View", true);
  // A different class in the same folder, which must be neither returned nor deleted.
  mapi::testing::AddMessage(*top, "Other class", "IPM.Note", true);
  auto first = top->CreateSubfolder("A", "IPF.Note");
  auto second = top->CreateSubfolder("B", "IPF.Note");
  // The class is in lower case on purpose: it still matches, and its subject then shuts out the
  // message of the same name in B.
  mapi::testing::AddMessage(*first, "Shared", "ipm.quorvel.view", true);
  mapi::testing::AddMessage(*second, "Shared", "IPM.Quorvel.View", true);
  mapi::testing::AddMessage(*second, "Only in B", "IPM.Quorvel.View", true);

  Variant all = search.FindMessageBySubjectAndType(OutlookFolder(top), "", "IPM.Quorvel.View", false, true, "");
  // The top folder's match comes first, then A's "Shared", then what B adds. B's own "Shared" is
  // dropped as a repeated subject.
  EXPECT_EQ(Subjects(all), (std::vector<std::string>{"Default", "Shared", "Only in B"}));
  // Four hidden messages were added and two deleted, which leaves "Default" and "Other class".
  EXPECT_EQ(HiddenCount(top), 2U) << "both Recent File messages deleted";

  // Asking for one match gives the message itself instead of a collection. The subject also
  // matches without regard to case, and A is searched before B.
  Variant one = search.FindMessageBySubjectAndType(CdoFolder(top), "shared", "", false, false, "");
  ASSERT_EQ(TypeNameOf(one), "Message");
  EXPECT_EQ(GetMember(one, "FolderID").ToString(), mapi::ToHex(first->EntryId())) << "the first subfolder's";
}

TEST_F(RootSearchTest, ThisFolderOnlyAndFolderIds) {
  auto top = store.root->CreateSubfolder("Definitions", "IPF.Note");
  auto a = mapi::testing::AddMessage(*top, "Startup Defaults", "IPM.Post", true);
  mapi::testing::SetUserProperty(*a, "Quorvel FolderID", "F1");
  // Saved again after the user property is set, so that the search can read the folder ID from the
  // stored message.
  a->SaveChanges();
  auto b = mapi::testing::AddMessage(*top, "Startup Defaults 2", "IPM.Post", true);
  mapi::testing::SetUserProperty(*b, "Quorvel FolderID", "F2");
  b->SaveChanges();
  mapi::testing::AddMessage(*top->CreateSubfolder("Sub", "IPF.Note"), "Below", "IPM.Post", true);

  // Both messages have the wanted class, but just the second carries F2. The next search gives no
  // folder ID and so gets both.
  EXPECT_EQ(Subjects(search.FindMessageBySubjectAndType(OutlookFolder(top), "", "IPM.Post", true, true, "F2")),
            (std::vector<std::string>{"Startup Defaults 2"}));
  EXPECT_EQ(Subjects(search.FindMessageBySubjectAndType(OutlookFolder(top), "", "IPM.Post", true, true, "")),
            (std::vector<std::string>{"Startup Defaults", "Startup Defaults 2"}))
      << "not the subfolder's";
  Variant none = search.FindMessageBySubjectAndType(OutlookFolder(top), "Missing", "", true, true, "");
  ASSERT_EQ(TypeNameOf(none), "Collection") << "an empty collection, not Nothing";
  EXPECT_EQ(Subjects(none).size(), 0U);
  // The empty collection comes back only when both flags are set. With either one off, a search
  // without a match gives Nothing.
  EXPECT_TRUE(search.FindMessageBySubjectAndType(OutlookFolder(top), "Missing", "", true, false, "").IsNothing());
  EXPECT_TRUE(search.FindMessageBySubjectAndType(OutlookFolder(top), "Missing", "", false, true, "").IsNothing());
}

}  // namespace
}  // namespace qv::stores
