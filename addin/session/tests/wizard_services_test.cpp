// The session's answers to the setup wizard, over a store session: the
// root marker below a folder, clsCDO's renewal, the folder classes' CDO
// folders, the public folders, the Exchange test, the online ID of a cached
// copy, the property-page note and the file dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "addin/session/property_page_note.h"
#include "addin/session/wizard_services.h"
#include "addin/stores/cls_cdo.h"
#include "addin/stores/root_test.h"
#include "addin/stores/session_reads.h"
#include "addin/stores/store_folders.h"
#include "addin/stores/test_support/store_session_fixture.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/store.h"

namespace qv::session {
namespace {

// Keeps the root folder in a plain member that starts as Nothing, so a test can set it and read it
// back without a whole session.
class WizardRootOfTest : public stores::SessionRoot {
 public:
  Variant folder = Variant::Nothing();
  Variant QuorvelFolder() override { return folder; }
  void SetQuorvelFolder(const Variant& f) override { folder = f; }
};

// Records the name of each root it is given and sets up no views.
class WizardViewsOfTest : public WizardDefaultViews {
 public:
  std::vector<std::string> roots;
  void SetupDefaultViews(const Variant& root) override { roots.push_back(GetMember(root, "Name").ToString()); }
};

class WizardServicesTest : public stores::test::StoreSessionTest {
 protected:
  // The tests start logged on. The renewal test depends on it, as it takes the current CDO session
  // before asking for a new one.
  void SetUp() override {
    StoreSessionTest::SetUp();
    LogOn();
  }
  // Gives a missing folder a text of its own, so "not found" can be an expected value in a table
  // and shows up readably in a failure.
  std::string IdOf(const Variant& folder) {
    return folder.HoldsObject() ? GetMember(folder, "EntryID").ToString() : std::string("(nothing)");
  }
  // Writes the store's binary ID in the hex form that EntryID has, which lets a folder of the test
  // store be compared with one reached through automation.
  std::string IdOf(const mapi::FolderPtr& folder) { return mapi::ToHex(folder->EntryId()); }

  // The order of these members matters: `rootSearch` takes `storeFolders`, and `storeWork` and
  // `window` take both along with other members declared above them.
  stores::StoreFolders storeFolders{context, classes};
  stores::RootSearch rootSearch{context, storeFolders.conversion, storeFolders};
  WizardViewsOfTest views;
  WizardRootOfTest root;
  PropertyPageNote propertyPage;
  dialogs::DialogHookModule hooks;
  SessionWizardStores storeWork{tracer, objects, storeFolders, rootSearch, folderSet, views};
  SessionWizardFolders window{objects, root, classes, storeFolders, rootSearch, propertyPage, hooks};
};

// The search goes downwards from the folder given and stays in its store: from the top of the file
// it finds the file's own root, not the public one. Nothing as the start gives Nothing and no
// error.
TEST_F(WizardServicesTest, TheMarkedFolderIsFoundAtOrBelowTheFolderGiven) {
  const struct {
    const char* what;
    Variant from;
    std::string expected;
  } cases[] = {
      {"the root itself", OutlookFolder(store.root), IdOf(store.root)},
      {"the public folders above it", OutlookFolder(store.root->Parent()), IdOf(store.root)},
      {"the file's top folder", OutlookFolder(store.file->Root()), IdOf(store.fileRoot)},
      {"a mailbox without a set", DefaultFolder(6), "(nothing)"},
  };
  for (const auto& c : cases) EXPECT_EQ(IdOf(storeWork.RootFolderBelow(c.from)), c.expected) << c.what;
  EXPECT_EQ(IdOf(storeWork.RootFolderBelow(Variant::Nothing())), "(nothing)");
}

TEST_F(WizardServicesTest, TheRenewedCdoSessionIsANewOneAndKeepsTheRootsStore) {
  // Set before the renewal, so that the last check can tell whether the new session took the store
  // over.
  cdo->SetInfoStore(mapi::ToHex(store.publicStore->EntryId()));
  // Holding the old session keeps its object alive. The new one cannot be placed at the same
  // address, so comparing the pointers below is reliable.
  const Variant before = cdo->Session();
  storeWork.RenewCdoSession();
  ASSERT_TRUE(cdo->Active());
  EXPECT_NE(cdo->Session().AsObject(), before.AsObject()) << "no one may keep the old session";
  EXPECT_EQ(cdo->InfoStore(), mapi::ToHex(store.publicStore->EntryId()));
}

TEST_F(WizardServicesTest, EveryFolderClassDropsItsCdoFolder) {
  for (const char* alias : {"Contacts", "Companies"}) {
    auto folderClass = folderSet.Put(alias, OutlookFolder(store.online));
    // Both members are filled first, so the checks after the drop show that one was cleared and
    // the other kept.
    folderClass->mapiFolder = CdoFolder(store.online);
  }
  storeWork.DropCdoFolders();
  for (const auto& folderClass : folderSet.classes) {
    EXPECT_TRUE(folderClass->mapiFolder.IsNothing()) << folderClass->alias;
    EXPECT_FALSE(folderClass->folder.IsNothing()) << "only the CDO folder goes: " << folderClass->alias;
  }
}

// The folder expected is the parent of the set's root, and its path starts with the store's name
// after two backslashes.
TEST_F(WizardServicesTest, TheTopPublicFolderIsAllPublicFoldersOfThePublicStore) {
  const Variant top = window.TopPublicFolder();
  EXPECT_EQ(IdOf(top), IdOf(store.root->Parent()));
  EXPECT_EQ(window.GetFolderPathByFolder(top), "\\\\Public Folders\\All Public Folders");
}

TEST_F(WizardServicesTest, AnExchangeStoreIsFoundAmongTheCdoStores) {
  EXPECT_TRUE(window.HasExchangeStore());
  // A profile of personal folders files only.
  store.profile->DetachStore(*store.publicStore);
  store.profile->DetachStore(*store.mailbox);
  // The stores are detached first and the session renewed after, so the second question goes to a
  // session opened on the reduced profile.
  storeWork.RenewCdoSession();
  EXPECT_FALSE(window.HasExchangeStore());
}

// Only a cached copy has a counterpart to name. For the online folder itself the answer is an
// empty string, not its own ID.
TEST_F(WizardServicesTest, ACachedCopyNamesThePublicFolderItStandsFor) {
  EXPECT_EQ(window.PublicFolderEntryId(OutlookFolder(store.cachedCopy)), IdOf(store.online));
  EXPECT_EQ(window.PublicFolderEntryId(OutlookFolder(store.online)), "");
}

TEST_F(WizardServicesTest, TheRootIsClsGeneralsAndTheOnlineSwitchIsKept) {
  // Ends up in `root`, the object handed to `window`, and is read back from there.
  window.SetQuorvelFolder(OutlookFolder(store.fileRoot));
  EXPECT_EQ(IdOf(window.QuorvelFolder()), IdOf(store.fileRoot));
  EXPECT_FALSE(window.OnlineRootFolder());
  // Takes no argument: the switch starts off and this call turns it on.
  window.SetOnlineRootFolder();
  EXPECT_TRUE(window.OnlineRootFolder());
  EXPECT_TRUE(window.ValidQuorvelRootFolder(OutlookFolder(store.fileRoot)));
  EXPECT_FALSE(window.ValidQuorvelRootFolder(OutlookFolder(store.online)));
  EXPECT_TRUE(window.IsPublicStore(OutlookFolder(store.root)));
  EXPECT_FALSE(window.IsPublicStore(OutlookFolder(store.fileRoot)));
}

// PropertyPageAvailable only repeats what the last Probe found, so it is false both before the
// first probe and after a failed one.
TEST_F(WizardServicesTest, ThePropertyPageIsOfferedOnlyOnceTheStartUpCouldMakeIt) {
  EXPECT_FALSE(window.PropertyPageAvailable()) << "not before the start-up tried it";
  EXPECT_FALSE(propertyPage.Probe()) << "no component registered";
  EXPECT_FALSE(window.PropertyPageAvailable());
  {
    // The component is registered for this block only. The check after the block finds it gone
    // from the registry of ProgIDs, yet the answer stays true because nothing probed again.
    ScopedProgId page("QuorvelPP.Quorvel", [] { return ObjectPtr(runtime::test::FakeObject::Make("Quorvel")); });
    EXPECT_TRUE(propertyPage.Probe());
    EXPECT_TRUE(window.PropertyPageAvailable());
  }
  EXPECT_TRUE(window.PropertyPageAvailable()) << "the note is the start-up's, made once";
}

TEST_F(WizardServicesTest, TheFileDialogGivesTheChosenFileOrNothing) {
  const auto file = env.ProgramFolder() / "Quorvel.PST";
  std::ofstream(file) << "a file the dialog lets the user choose";
  // The expectation has to be queued before ChoosePstFile opens the dialog, and it names the
  // dialog by its title.
  env.User().ExpectFileDialog("Choose PST File").Choose({file.string()});
  EXPECT_EQ(window.ChoosePstFile(env.ProgramFolder().string()), file.lexically_normal().string());
  env.User().ExpectFileDialog("Choose PST File").Cancel();
  // Cancelling gives nullopt and not an empty path, so a caller can tell it from a choice.
  EXPECT_EQ(window.ChoosePstFile(env.ProgramFolder().string()), std::nullopt);
}

}  // namespace
}  // namespace qv::session
