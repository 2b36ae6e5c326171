// The discovery's store answers, each given by the class that owns it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "addin/runtime/error_report.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/stores/cls_cdo.h"
#include "addin/stores/discovery_stores.h"
#include "addin/stores/root_test.h"
#include "addin/stores/store_folders.h"
#include "addin/stores/tests/store_parts_fixture.h"
#include "platform/automation/error.h"
#include "platform/automation/try.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/store.h"

namespace qv::stores::test {
namespace {

using runtime::test::FakeObject;

// Saving does nothing here, so opening the personal store file in a test leaves no recent-files
// list behind.
class DiscoveryRecentItems : public RecentItemsList {
 public:
  void SaveRecentFiles() override {}
};

// The parts are the real classes joined as in a session, so each test can check that an answer
// comes from the part that owns it.
class DiscoveryStoresTest : public StorePartsTest {
 protected:
  void SetUp() override {
    StorePartsTest::SetUp();
    LogOnCdo();
  }
  // Reads the whole log anew on each call, oldest line first. If no log was written the file does
  // not open and the list is empty.
  std::vector<std::string> ErrorLog() const {
    std::vector<std::string> lines;
    std::ifstream in(modQVL::SystemErrorLogPath());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // Members are built in the order they are declared, and each takes earlier ones: the root search
  // needs storeFolders, personal needs the root search and recent, and stores needs personal.
  // Changing the order would hand out objects not yet built.
  StoreFolders storeFolders{storeContext, classes};
  RootSearch rootSearch{storeContext, storeFolders.conversion, storeFolders};
  DiscoveryRecentItems recent;
  PersonalStore personal{tracer, objects, folderSet, rootSearch, recent, root};
  SessionDiscoveryStores stores{objects, rootSearch, classes, personal};
};

TEST_F(DiscoveryStoresTest, TheRootTestIsTheStoreSessions) {
  EXPECT_TRUE(stores.ValidQuorvelRootFolder(OutlookFolder(store.root)));
  EXPECT_FALSE(stores.ValidQuorvelRootFolder(OutlookFolder(store.online))) << "a folder-location message, no marker";
  // Installed only after the first two answers, so the root that has just passed now fails because
  // its search raises. The error must end as false and one message box, not reach the caller.
  storeFakes.findByKey = [](const std::string&, const std::string&, const Variant&, bool, bool) -> Variant {
    Raise(err::Hresult(0x80040115), "Quorvel", "the server is not available");
  };
  EXPECT_FALSE(stores.ValidQuorvelRootFolder(OutlookFolder(store.root)));
  ASSERT_EQ(boxes.shown.size(), 1U) << "the root test shows its failed search";
  EXPECT_NE(boxes.shown[0].prompt.find("the server is not available"), std::string::npos);
}

TEST_F(DiscoveryStoresTest, StoresAreClassifiedByTheClassification) {
  // The store ID can be read but the entry ID raises, so the classification finds no store for
  // this folder.
  auto unreadable = FakeObject::Make("MAPIFolder");
  unreadable->With("StoreID", Variant("00FF"));
  unreadable->WithGetter("EntryID", [](Args&) -> Variant { Raise(err::Hresult(0x8004010A), "MAPI", "deleted"); });
  // A public folder is neither kind, so false from both questions is a proper answer as well as
  // the result of a failed read. The log tells the two apart.
  const struct {
    const char* what;
    Variant object;
    bool pst, mailbox;
  } cases[] = {
      {"mailbox folder", OutlookFolder(store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Contacts)), false, true},
      {"public folder", OutlookFolder(store.root), false, false},
      {"personal folders file", OutlookFolder(store.fileRoot), true, false},
      {"a store that cannot be found", Variant(ObjectPtr(unreadable)), false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(stores.IsPSTstore(c.object), c.pst) << c.what;
    EXPECT_EQ(stores.IsMailboxStore(c.object), c.mailbox) << c.what;
  }
  // Eight questions are asked, two for each of four cases. Only the two about the unreadable
  // folder add a line, in the order they were asked.
  const auto lines = ErrorLog();
  ASSERT_EQ(lines.size(), 2U) << "only the failed read is logged";
  EXPECT_NE(lines[0].find("IsPSTstore - no store found"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("IsMailboxStore - no store found"), std::string::npos) << lines[1];
}

TEST_F(DiscoveryStoresTest, PublicStoreNamesAndInfoStoreAreTheSessionsClsCdos) {
  EXPECT_EQ(stores.PublicStoreName(), store.publicStore->DisplayName());
  EXPECT_EQ(stores.AllPublicFoldersName(), "All Public Folders");
  // The value is read back from clsCDO itself, which shows that the setter passes it on and does
  // not keep it.
  stores.SetInfoStore("00AB");
  EXPECT_EQ(cdo->InfoStore(), "00AB");

  // A renewed clsCDO is the one asked.
  auto renewed = CreateCDO(storeContext, classes);
  EXPECT_EQ(stores.PublicStoreName(), "") << "not logged on yet";
  stores.SetInfoStore("00CD");
  EXPECT_EQ(renewed->InfoStore(), "00CD");
  EXPECT_EQ(cdo->InfoStore(), "00AB");
}

TEST_F(DiscoveryStoresTest, WithoutClsCdoTheNamesAndTheInfoStoreRaise) {
  // With no clsCDO in the session each call must raise the object-not-set error. An empty name
  // would look the same as a session not yet logged on.
  objects.CDO = nullptr;
  EXPECT_EQ(ErrorNumberOf([&] { stores.PublicStoreName(); }), err::ObjectNotSet);
  EXPECT_EQ(ErrorNumberOf([&] { stores.AllPublicFoldersName(); }), err::ObjectNotSet);
  EXPECT_EQ(ErrorNumberOf([&] { stores.SetInfoStore("00AB"); }), err::ObjectNotSet);
}

TEST_F(DiscoveryStoresTest, ThePersonalStoreFileIsThePersonalStores) {
  // Asked before the switch file exists, so the answer must be false. The same question gives true
  // below once both files are in place.
  EXPECT_FALSE(stores.PersonalStoreFileEnabled()) << "no Quorvel.ini";
  const std::string path = (env.ProgramFolder() / kPersonalStoreFile).string();
  mapi::StoreOptions options;
  // Without default folders the new file has only what is made here: Deleted Items and a Quorvel
  // folder with the folder-location message that marks a root.
  options.defaultFolders = false;
  auto file = mapi::Store::Create(path, mapi::StoreKind::PersonalFile, options);
  file->Root()->CreateSubfolder("Deleted Items");
  mapi::testing::AddFolderLocation(*file->Root()->CreateSubfolder("Quorvel"), "IPM.Note.Quorvel");
  // Drops the test's own hold on the store before the code under test opens the file by its path.
  file.reset();
  env.WriteProgramFile(kPersonalStoreSwitchFile, "pstfile=true");
  // Counted after the file was made and released, so the one extra store can only come from the
  // call that follows.
  const std::size_t before = store.profile->Stores().size();
  EXPECT_TRUE(stores.PersonalStoreFileEnabled());
  EXPECT_EQ(store.profile->Stores().size(), before + 1);
  EXPECT_EQ(GetMember(root.folder, "Name").ToString(), "Quorvel") << "the file's root is the session's";
}

}  // namespace
}  // namespace qv::stores::test
