// The folder set made ready for offline work, over a profile's public store
// and the client's Application Folders group with its events, under the
// client versions that behave apart (9, 11 and the others).
#include "addin/sync/offline_setup.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "addin/folders/test_support/folder_model_fixture.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/propvalue.h"

namespace qv::sync {
namespace {

// The set as a plain list that a test fills. With resolve unset a folder resolves to itself;
// isPublic has no such default, and calling an empty std::function throws, so Begin assigns it
// before any run.
class OfflineFoldersFake : public OfflineFolders {
 public:
  std::vector<Variant> folders;
  std::function<Variant(const Variant&)> resolve;
  std::function<bool(const Variant&)> isPublic;
  std::vector<Variant> SetFolders() override { return folders; }
  bool IsPublicStore(const Variant& folder) override { return isPublic(folder); }
  Variant ResolveFolder(const Variant& folder) override { return resolve ? resolve(folder) : folder; }
};

// Writes the bar's three calls into one list of strings, so a single comparison checks both the
// values and their order: ShowBar(1, 4) is kept as "show 1..4", SetBarValue(2) as "2".
class OfflineProgressFake : public OfflineProgress {
 public:
  std::vector<std::string> calls;
  void ShowBar(long min, long max) override {
    calls.push_back("show " + std::to_string(min) + ".." + std::to_string(max));
  }
  void SetBarValue(long value) override { calls.push_back(std::to_string(value)); }
  void HideBar() override { calls.push_back("hide"); }
};

// Only the conversion to a CDO folder does work here, and it goes to the fixture's conversions,
// held by reference, so an object of this class must not outlive them. Every alias answers
// Nothing.
class OfflineClientFolders : public runtime::ClientFolders {
 public:
  explicit OfflineClientFolders(folders::test::FolderSourceFake& conversions) : conversions_(conversions) {}
  Variant FolderByAlias(const std::string&) override { return Variant::Nothing(); }
  Variant CdoFolderOf(const Variant& folder) override { return conversions_.OutlookFolder2MapiFolder(folder); }

 private:
  folders::test::FolderSourceFake& conversions_;
};

// Only the start of the question: Shown compares prefixes, so the rest of the prompt may vary
// without breaking the tests.
constexpr const char* kOfflineQuestionStart = "This function will copy the active set of Quorvel folders";
constexpr const char* kOfflineComplete =
    "Synchronization Complete! Please restart your Outlook for these settings to take effect.";

class OfflineSetupTest : public folders::test::FolderModelTest {
 public:
  void SetUp() override {
    FolderModelTest::SetUp();
    // Tests that name no version run under this one. A test that needs another takes the fixture
    // down, calls the base SetUp and then Begin itself, which avoids starting this client first.
    Begin("11.0");
  }
  // The client of that version on the profile, an explorer on the root, the
  // set's folders (one without a client folder) and a new clsSyncObjects.
  void Begin(const std::string& version) {
    StartClient(version);
    LogOn();
    root = OutlookFolder(store.root);
    general->With("QuorvelFolder", root).With("SetupAs", Variant("Exchange"));
    // Opens the explorer that later steps rely on: SendReceive looks for its control there, and
    // FolderEnableOfflineUse without an argument marks the folder it shows, the root.
    CallMember(root, "Display");
    folderSet.folders.clear();
    for (const auto& f : {store.System("Companies"), store.System("Contacts"), store.System("Tasks")})
      folderSet.folders.push_back(OutlookFolder(f));
    // Goes in as the second entry, after Companies, so the three real folders make a list of four
    // and the progress bar is expected to run 1..4.
    folderSet.folders.insert(folderSet.folders.begin() + 1, Variant::Nothing());
    folderSet.isPublic = [this](const Variant& f) { return classes.IsPublicStore(f); };
    // A table test calls Begin once per row on the same fixture object, so counts and records of
    // the former row are dropped here. The answers go too, so a test must queue its own after
    // Begin.
    released = 0;
    progress.calls.clear();
    boxes.shown.clear();
    boxes.answers.clear();
    // Built last, when the client, the root and the set are ready. The callback counts how often
    // the object asks to be released; assigning the pointer gives up the fixture's hold on the
    // former object.
    syncObjects = std::make_shared<clsSyncObjects>(neighbours(), [this] { ++released; });
  }
  OfflineNeighbours neighbours() {
    return {tracer, objects, folderSet, status, progress, translator, boxes};
  }
  bool InGroup(const mapi::FolderPtr& folder) {
    return GetMember(OutlookFolder(folder), "InAppFolderSyncObject").ToBool();
  }
  static std::int64_t OfflineFlags(const mapi::FolderPtr& folder) {
    // -1 means the property is absent, which keeps "never written" apart from "written as 0". The
    // version table needs both: under 11.0 a folder of the set ends at 0 and the root at -1.
    auto v = folder->Get(mapi::tags::PR_OFFLINE_FLAGS);
    return v ? v->Int() : -1;
  }
  // Whether the public folders' Favorites keep the root: its first cached
  // copy is taken.
  bool RootInFavorites() const {
    // The probe is a real create call and not a read: a collision proves that the copy was there.
    // On a root not yet kept it may itself leave a copy, so ask it once per store.
    return ErrorNumberOf([&] { store.root->CreateCachedCopy(0); }) == err::MAPI_E_COLLISION;
  }
  bool Shown(const std::string& start) const {
    for (const auto& b : boxes.shown) {
      // Searching backwards from position 0 can only match at the very start, so this is a prefix
      // test.
      if (b.prompt.rfind(start, 0) == 0) return true;
    }
    return false;
  }
  // The active explorer's Send/Receive control, as the command clicks it.
  void SendReceive() {
    const Variant bars = GetMember(CallMember(objects.Application, "ActiveExplorer"), "CommandBars");
    // FindControl takes the type first and the id second; the type is left out so that the id
    // alone decides.
    CallMember(CallMember(bars, "FindControl", {Variant::Missing(), Variant::Long(kSendReceiveControl)}), "Execute");
  }

  OfflineFoldersFake folderSet;
  OfflineProgressFake progress;
  runtime::test::FakeStatusWindow status;
  runtime::test::FakeTranslator translator;
  std::shared_ptr<clsSyncObjects> syncObjects;
  Variant root;
  // Calls of the release callback since Begin. A finished run is expected to make exactly one,
  // whether it succeeded or only warned.
  int released = 0;
};

// Under each version: the set-up, then the client's synchronisation of the
// group, as the "Setup Favorites" command starts it.
TEST_F(OfflineSetupTest, TheSetUpAndTheSynchronisationByVersion) {
  // The group is read twice, once while the synchronisation is pending and once after it ended,
  // because the versions differ only in the second state. A flag of -1 means the property was
  // never written.
  const struct {
    const char* version;
    bool inGroupWhileSyncing;
    bool inGroupAfter;
    std::int64_t folderFlagsAfter;  // of a folder of the set
    std::int64_t rootFlagsAfter;
  } rows[] = {
      // Outlook 2003 takes the folders out of the group again.
      {"11.0", true, false, 0, -1},
      // Any later one marks the root offline.
      {"12.0", true, true, 4, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.version);
    // gtest has already set the fixture up once, so it is taken down first and each row starts on
    // a new store. Flags or group entries of the 11.0 row would otherwise answer for the 12.0 row.
    TearDown();
    FolderModelTest::SetUp();
    Begin(row.version);
    // 6 is Yes in the numbering of the Windows message box. It is queued after Begin, which
    // empties the answers.
    boxes.answers = {6};
    syncObjects->SyncFolders();
    // SyncFolders returns with the work still under way, so the checks from here to SendReceive
    // see the state in between: the folders are in the group, but no end has been reported.
    EXPECT_TRUE(syncObjects->Syncing());
    EXPECT_TRUE(Shown(kOfflineQuestionStart));
    EXPECT_TRUE(RootInFavorites());
    EXPECT_EQ(InGroup(store.System("Contacts")), row.inGroupWhileSyncing);
    EXPECT_FALSE(InGroup(store.System("Opportunities"))) << "outside the set";
    // The bar moves on for the folder without a client folder too.
    EXPECT_EQ(progress.calls, (std::vector<std::string>{"show 1..4", "1", "2", "3", "4", "hide"}));
    EXPECT_FALSE(status.loaded);
    // Runs the synchronisation through to its end event. All that follows is the final state:
    // under 11.0 Contacts has left the group with flags 0, under 12.0 it stays with flags 4 and
    // the root has 1.
    SendReceive();
    EXPECT_EQ(InGroup(store.System("Contacts")), row.inGroupAfter);
    EXPECT_EQ(OfflineFlags(store.System("Contacts")), row.folderFlagsAfter);
    EXPECT_EQ(OfflineFlags(store.root), row.rootFlagsAfter);
    EXPECT_TRUE(Shown("Your Offline folders will now be synchronized."));
    EXPECT_TRUE(Shown(kOfflineComplete));
    EXPECT_EQ(released, 1);
    // The sync object is let go at the end, so the client's events no longer have a source held
    // here.
    EXPECT_FALSE(syncObjects->SyncObject().HoldsObject());
  }
}

TEST_F(OfflineSetupTest, Outlook2000MarksEachFolderOfTheSetOffline) {
  TearDown();
  FolderModelTest::SetUp();
  Begin("9.0");
  boxes.answers = {6};
  syncObjects->SyncFolders();
  EXPECT_TRUE(syncObjects->Syncing());
  EXPECT_FALSE(syncObjects->SyncObject().HoldsObject()) << "Outlook 2000 has no Application Folders group";
  EXPECT_FALSE(InGroup(store.System("Contacts")));
  // With no sync object there is no client event to end the run, so the test calls the handler
  // itself. Each folder is then marked directly, with 1 and not the 4 seen under 12.0.
  syncObjects->oSyncObject_SyncEnd();
  EXPECT_EQ(OfflineFlags(store.System("Contacts")), 1);
  EXPECT_EQ(OfflineFlags(store.System("Companies")), 1);
  EXPECT_TRUE(Shown(kOfflineComplete));
}

TEST_F(OfflineSetupTest, TheSetUpStopsBeforeAskingOrWhenTheAnswerIsNo) {
  // Each setUp runs after Begin, because Begin sets QuorvelFolder and empties the answers and
  // would undo it. asked tells whether the run gets as far as the question.
  const struct {
    const char* name;
    std::function<void()> setUp;
    bool asked;
  } rows[] = {
      {"a root in the mailbox",
       [this] { general->With("QuorvelFolder", OutlookFolder(store.mailbox->Root())); },
       false},
      {"no Send/Receive control",
       [this] { CallMember(CallMember(objects.Application, "ActiveExplorer"), "Close"); },
       false},
      {"the answer No", [this] { boxes.answers = {7}; }, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TearDown();
    FolderModelTest::SetUp();
    Begin("11.0");
    row.setUp();
    syncObjects->SyncFolders();
    EXPECT_FALSE(syncObjects->Syncing());
    EXPECT_EQ(Shown(kOfflineQuestionStart), row.asked);
    // Counts every box, so a stop before the question must be silent and a No must not be followed
    // by a second message.
    EXPECT_EQ(boxes.shown.size(), row.asked ? 1U : 0U);
    EXPECT_FALSE(RootInFavorites());
    EXPECT_FALSE(InGroup(store.System("Contacts")));
    EXPECT_TRUE(progress.calls.empty());
  }
}

TEST_F(OfflineSetupTest, ARootThatCannotBeWrittenWarnsAndIsNotCalledComplete) {
  TearDown();
  FolderModelTest::SetUp();
  Begin("12.0");
  // The root resolves to Nothing, so there is no folder to write the flag to. Version 12.0 is
  // chosen because the end of its run marks the root.
  folderSet.resolve = [](const Variant&) { return Variant::Nothing(); };
  syncObjects->oSyncObject_SyncEnd();
  EXPECT_TRUE(Shown("Quorvel was unable to determine whether your Offline folders have been setup correctly!"));
  EXPECT_FALSE(Shown(kOfflineComplete));
  // The release does not depend on success: after the warning the object is still given up, once.
  EXPECT_EQ(released, 1);
}

TEST_F(OfflineSetupTest, ProgressShowsTheClientsDescription) {
  syncObjects->oSyncObject_Progress(Variant::Long(1), "Contacts", Variant::Long(1), Variant::Long(3));
  EXPECT_EQ(status.line, "Contacts...");
  // Cleared so that the next check has a meaning: "Contacts..." must not linger, and an empty
  // description must not put a bare "..." on the line.
  status.line.clear();
  syncObjects->oSyncObject_Progress(Variant::Long(1), "", Variant::Long(2), Variant::Long(3));
  EXPECT_EQ(status.line, "");
}

TEST_F(OfflineSetupTest, FolderEnableOfflineUseMarksTheFolderItIsGiven) {
  OfflineClientFolders clientFolders{conversions};
  const OfflineUseNeighbours n{tracer, objects, clientFolders, boxes};
  // folder is where the flag is expected and argument makes what is passed, so one check covers a
  // missing argument, a client folder and a CDO folder.
  const struct {
    const char* name;
    mapi::FolderPtr folder;
    std::function<Variant(const mapi::FolderPtr&)> argument;
  } rows[] = {
      {"no argument: the active explorer's folder", store.root,
       [](const mapi::FolderPtr&) { return Variant::Missing(); }},
      {"a client folder", store.System("Contacts"),
       [this](const mapi::FolderPtr& f) { return OutlookFolder(f); }},
      {"a CDO folder", store.System("Tasks"),
       [this](const mapi::FolderPtr& f) { return CdoFolder(f); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The function answers Empty on success as well as on failure, so only the flag and the boxes
    // tell the two apart.
    EXPECT_TRUE(FolderEnableOfflineUse(n, row.argument(row.folder)).IsEmpty());
    EXPECT_EQ(OfflineFlags(row.folder), 1);
  }
  EXPECT_TRUE(boxes.shown.empty());
  // Nothing to mark: the error is shown, the answer still Empty.
  CallMember(CallMember(objects.Application, "ActiveExplorer"), "Close");
  EXPECT_TRUE(FolderEnableOfflineUse(n, Variant::Missing()).IsEmpty());
  ASSERT_EQ(boxes.shown.size(), 1U);
  // The prompt begins with the function's name; the error text after it is left open.
  EXPECT_EQ(boxes.shown[0].prompt.rfind("FolderEnableOfflineUse - ", 0), 0U) << boxes.shown[0].prompt;
}

}  // namespace
}  // namespace qv::sync
