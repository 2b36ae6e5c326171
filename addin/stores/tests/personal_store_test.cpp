// The personal folder beside the Inbox, and the personal store file that
// "Quorvel.ini" switches on for a user without a saved root.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "addin/stores/cls_cdo.h"
#include "addin/stores/personal_store.h"
#include "addin/stores/tests/store_parts_fixture.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/store.h"

namespace qv::stores::test {
namespace {

// The root test and the folder-location search over the store: a root holds
// a hidden message with the subject "IPM.Note.Quorvel".
class PersonalRootTest : public RootTest {
 public:
  explicit PersonalRootTest(MessageSearch& search) : search_(search) {}
  std::vector<std::string> tested;
  bool ValidQuorvelRootFolder(const Variant& folder) override {
    // Noted before the search, so folders that fail the test are listed too. The tests read this
    // list to see which folders were tried as root, and in what order.
    tested.push_back(GetMember(folder, "Name").ToString());
    Variant marker = search_.FindMessageByKeyField(kKeySubject, "IPM.Note.Quorvel", folder, true, true);
    // The search can answer with Nothing, which is still an object, so both checks are needed.
    return marker.IsObject() && !marker.IsNothing();
  }
  Variant FindMessageBySubjectAndType(const Variant& folder, const std::string&, const std::string& messageClass,
                                      bool, bool, const std::string&) override {
    // The subject is ignored and only the message class decides, which is enough because the test
    // folders hold few messages.
    return search_.FindMessageByKeyField(kKeyMessageClass, messageClass, folder, false, true);
  }

 private:
  MessageSearch& search_;
};

// Saving the recent-items list makes its hidden message in the personal folder.
class RecentItemsFake : public RecentItemsList {
 public:
  int saved = 0;
  std::function<void()> save;
  void SaveRecentFiles() override {
    // Counted whether or not a callback is set. Calling an empty std::function would throw, hence
    // the test on the next line.
    ++saved;
    if (save) save();
  }
};

class PersonalStoreTest : public StorePartsTest {
 protected:
  // Two tests call this again for each of their cases, so it must leave nothing behind from an
  // earlier call: the folder classes are emptied and the root test is made anew, with an empty
  // list of tested folders. The base goes first because `search` is dereferenced here.
  void SetUp() override {
    StorePartsTest::SetUp();
    folderSet.classes.clear();
    rootTest = std::make_unique<PersonalRootTest>(*search);
    LogOnCdo();
    // The System folder is what the personal class falls back on when no personal folder can be
    // found.
    folderSet.Put("System", OutlookFolder(store.System("System")));
  }
  void TearDown() override {
    StorePartsTest::TearDown();
  }
  // A new object for each call, like a new start of the program. What lasts between calls is in
  // the store, `folderSet`, `recent` and `root`.
  PersonalStore Personal() { return {tracer, objects, folderSet, *rootTest, recent, root}; }
  mapi::FolderPtr Top() { return store.mailbox->Root(); }
  std::vector<std::string> TopNames() {
    std::vector<std::string> names;
    for (const auto& f : Top()->Subfolders()) names.push_back(f->Name());
    return names;
  }
  // "Quorvel.PST" in the program folder: a file whose top folder has the
  // named subfolders; `rootName` gets the root marker.
  std::string MakeStoreFile(const std::vector<std::string>& subfolders, const std::string& rootName,
                            const std::string& name = kPersonalStoreFile) {
    const std::string path = (env.ProgramFolder() / name).string();
    mapi::StoreOptions options;
    // Without the default folders the top folder holds just the subfolders named by the test, in
    // that order, and the choice of the root depends on their number and order.
    options.defaultFolders = false;
    auto file = mapi::Store::Create(path, mapi::StoreKind::PersonalFile, options);
    for (const auto& sub : subfolders) {
      auto f = file->Root()->CreateSubfolder(sub);
      // Gives the folder the marker that ValidQuorvelRootFolder looks for. An empty `rootName`
      // matches no subfolder and leaves the file without a root.
      if (sub == rootName) mapi::testing::AddFolderLocation(*f, "IPM.Note.Quorvel");
    }
    return path;
  }
  void WriteIni(const std::string& text) { env.WriteProgramFile(kPersonalStoreSwitchFile, text); }
  std::size_t StoreCount() { return store.profile->Stores().size(); }

  std::unique_ptr<PersonalRootTest> rootTest;
  RecentItemsFake recent;
};

TEST_F(PersonalStoreTest, TheFirstStartMakesThePersonalFolderWithItsMarkerAndTheRecentItemsList) {
  // The callback looks up the personal folder only when the list is saved. The folder must exist
  // by then, or the pointer dereferenced here would be null.
  recent.save = [&] {
    auto personal = Top()->FindSubfolder(kPersonalFolderName);
    mapi::testing::AddMessage(*personal, "Recent Items", "IPM.Quorvel.RecentFiles", true);
  };
  Personal().SetupPersonalStore();

  auto personal = Top()->FindSubfolder(kPersonalFolderName);
  ASSERT_TRUE(personal) << "made beside the Inbox";
  auto hidden = personal->ContentIds(true);
  ASSERT_EQ(hidden.size(), 2u);
  // The first hidden message is the folder's marker and the second the recent items, which shows
  // the order in which they were made.
  auto marker = personal->OpenMessage(hidden[0]);
  EXPECT_EQ(marker->GetString(mapi::tags::PR_MESSAGE_CLASS), kFolderLocationClass);
  EXPECT_EQ(marker->GetString(mapi::tags::PR_SUBJECT), kPersonalFolderName);
  EXPECT_EQ(recent.saved, 1) << "the list is saved after the marker";
  auto cls = folderSet.Get(kPersonalFolderName);
  ASSERT_TRUE(cls);
  EXPECT_EQ(GetMember(cls->folder, "EntryID").ToString(), mapi::ToHex(personal->EntryId()));

  // The next start finds it all and makes nothing.
  const auto names = TopNames();
  Personal().SetupPersonalStore();
  EXPECT_EQ(TopNames(), names);
  EXPECT_EQ(personal->ContentIds(true).size(), 2u);
  EXPECT_EQ(recent.saved, 1);
  // Counted in the list itself, since Get returns a single class and would not show a second one
  // with the same alias.
  EXPECT_EQ(std::count_if(folderSet.classes.begin(), folderSet.classes.end(),
                          [](const auto& c) { return c->alias == kPersonalFolderName; }),
            1)
      << "the class is replaced, not added twice";
  EXPECT_EQ(GetMember(folderSet.Get(kPersonalFolderName)->folder, "EntryID").ToString(),
            mapi::ToHex(personal->EntryId()));
}

TEST_F(PersonalStoreTest, WithoutAPersonalFolderTheClassGetsTheSystemFolder) {
  // Without the application there is no way to the Inbox, so no personal folder is made beside it
  // and no recent-items list is saved.
  objects.Application = Variant::Nothing();  // no NameSpace to find the Inbox with
  Personal().SetupPersonalStore();
  auto cls = folderSet.Get(kPersonalFolderName);
  ASSERT_TRUE(cls);
  EXPECT_EQ(GetMember(cls->folder, "EntryID").ToString(), mapi::ToHex(store.System("System")->EntryId()));
  EXPECT_EQ(recent.saved, 0);
}

TEST_F(PersonalStoreTest, TheSwitchFile) {
  struct SwitchCase {
    const char* what;
    const char* ini;  // nullptr: no file
    const char* savedRoot;
    bool enabled;
  };
  // The switch is read without regard to case or to spaces around the equals sign. The last case
  // has the switch on but a root already saved, which keeps the file out.
  const SwitchCase cases[] = {
      {"no Quorvel.ini", nullptr, "", false},
      {"the switch in capitals with spaces", "[Setup]\r\nPSTFile = TRUE\r\n", "", true},
      {"the switch off", "pstfile=false", "", false},
      {"a user with a saved root", "pstfile=true", "00000000ABCD", false},
  };
  for (const auto& c : cases) {
    SetUp();
    // Both files are cleared first, so that a case without an ini file does not read the one
    // written for the case before.
    std::filesystem::remove(env.ProgramFolder() / kPersonalStoreSwitchFile);
    std::filesystem::remove(env.ProgramFolder() / kPersonalStoreFile);
    MakeStoreFile({"Deleted Items", "Quorvel"}, "Quorvel");
    if (c.ini) WriteIni(c.ini);
    env.Settings().SaveSetting("Quorvel", "Startup", "RootFolder", c.savedRoot);
    // Emptied so that a folder found here after the call can only have been set by that call.
    root.folder = Variant::Nothing();
    const std::size_t before = StoreCount();

    EXPECT_EQ(Personal().PersonalStoreFileEnabled(), c.enabled) << c.what;
    // The call does more than answer: when it returns true it has also added the file to the
    // profile and set the root. With 3 stores before, an enabled case must leave 4 and the others
    // 3.
    EXPECT_EQ(StoreCount(), before + (c.enabled ? 1 : 0)) << c.what;
    if (c.enabled) {
      ASSERT_EQ(TypeNameOf(root.folder), "MAPIFolder") << c.what;
      EXPECT_EQ(GetMember(root.folder, "Name").ToString(), "Quorvel");
    } else {
      EXPECT_TRUE(root.folder.IsNothing()) << c.what;
    }
  }
}

TEST_F(PersonalStoreTest, TheRootIsTheSecondTopFolderWhenThereAreSeveralElseTheFirst) {
  struct LayoutCase {
    std::vector<std::string> subfolders;
    const char* tested;
  };
  // With one subfolder the first is tried. With three it is the second, "Quorvel", and neither
  // "Deleted Items" nor "Archive" is tested.
  const LayoutCase cases[] = {{{"Quorvel"}, "Quorvel"}, {{"Deleted Items", "Quorvel", "Archive"}, "Quorvel"}};
  for (const auto& c : cases) {
    SetUp();
    std::filesystem::remove(env.ProgramFolder() / kPersonalStoreFile);
    MakeStoreFile(c.subfolders, c.tested);
    rootTest->tested.clear();
    // An empty path stands for Quorvel.PST in the program folder.
    EXPECT_TRUE(Personal().AttachPersonalStoreFile(""));
    EXPECT_EQ(rootTest->tested, (std::vector<std::string>{c.tested}));
    EXPECT_EQ(GetMember(root.folder, "Name").ToString(), c.tested);
    EXPECT_EQ(TypeNameOf(CdoSession(objects)), "Session") << "a renewed CDO session";
    // CDO must list as many stores as the profile has now; a session kept from before the file was
    // added could miss the new one.
    EXPECT_EQ(GetMember(GetMember(CdoSession(objects), "InfoStores"), "Count").ToLong(),
              static_cast<std::int32_t>(StoreCount()))
        << "which sees the new store";
  }
}

TEST_F(PersonalStoreTest, AFileWithoutARootIsTakenOutOfTheProfileAgain) {
  // Two subfolders make "Archive" the candidate, and neither carries the marker. The search stops
  // after that one and does not fall back on "Deleted Items".
  MakeStoreFile({"Deleted Items", "Archive"}, "");
  const std::size_t before = StoreCount();
  EXPECT_FALSE(Personal().AttachPersonalStoreFile(""));
  EXPECT_EQ(rootTest->tested, (std::vector<std::string>{"Archive"}));
  // The file has to be added before its folders can be tested, so a failed test must undo the
  // adding and leave the count as it was.
  EXPECT_EQ(StoreCount(), before) << "removed again";
  EXPECT_TRUE(root.folder.IsNothing());
  EXPECT_EQ(GetMember(GetMember(CdoSession(objects), "InfoStores"), "Count").ToLong(),
            static_cast<std::int32_t>(before))
      << "the CDO session is renewed without it";
}

TEST_F(PersonalStoreTest, PathsAndMissingFiles) {
  const std::string path = MakeStoreFile({"Quorvel"}, "Quorvel", "Other.PST");
  // The literal puts two backslashes before the file name. The path must still lead to the file
  // that was made with a single separator.
  const std::string doubled = env.ProgramFolder().string() + "\\\\Other.PST";
  EXPECT_FALSE(Personal().AttachPersonalStoreFile(env.ProgramFolder().string() + "\\Missing.PST"));
  EXPECT_TRUE(rootTest->tested.empty()) << "a missing file adds nothing";
  EXPECT_TRUE(Personal().AttachPersonalStoreFile(doubled)) << "the doubled separator counts once";
  EXPECT_EQ(GetMember(root.folder, "Name").ToString(), "Quorvel");
  // Only Other.PST was made in this test, so the default name finds no file, although another
  // store file has just been attached.
  EXPECT_FALSE(Personal().AttachPersonalStoreFile("")) << "no Quorvel.PST in the program folder";
  (void)path;
}

}  // namespace
}  // namespace qv::stores::test
