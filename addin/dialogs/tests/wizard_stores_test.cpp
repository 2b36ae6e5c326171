// The setup wizard's store work over a client session: the personal folders
// files of the program folder opened for the tree and closed again, and a
// new public folder set copied from a personal folders file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/dialogs/tests/wizard_test_fixture.h"
#include "addin/dialogs/wizard_stores.h"
#include "platform/automation/object.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/propvalue.h"

namespace qv::dialogs::test {
namespace {

// Opens, closes and copies personal folders files and compares the profile's stores before and
// after. WizardPstFiles works as a switch: one PSTfiles call lists the stores, asks and opens the
// files it finds, and the next closes those it opened. CreateFolderSetFromPST attaches a file if
// needed, copies a folder below the public parent, names it, sets its views and detaches what it
// attached. Nothing opened means nothing to close, so the session is not renewed in this first
// case.
TEST_F(WizardStoresTest, NoFileInTheProgramFolderAsksNothingAndOpensNothing) {
  const auto before = StoreNames();
  WizardPstFiles files(Context());
  files.PSTfiles("");
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_TRUE(files.Listed());
  EXPECT_EQ(files.Before().size(), before.size()) << "one row per top-level folder";
  EXPECT_TRUE(files.Opened().empty());
  EXPECT_EQ(services.renewed, 0);
  files.PSTfiles("");
  EXPECT_EQ(StoreNames(), before);
  EXPECT_EQ(services.renewed, 0);
}

// The extension is matched whatever its case, so "Two.PST" counts, while the text file is passed
// over. One question covers the three files.
TEST_F(WizardStoresTest, ThreeFilesOneQuestionYesOpensAllAndCancelClosesAll) {
  const auto before = StoreNames();
  MakeFile(Program(), "One.pst", "File One", {"A"});
  MakeFile(Program(), "Two.PST", "File Two", {"B"});
  MakeFile(Program(), "Three.pst", "File Three", {"C"});
  env.WriteProgramFile("notes.txt", "not a store");
  boxes.answers = {6};
  status.loaded = true;
  WizardPstFiles files(Context());
  files.PSTfiles("");

  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].prompt,
            "~Quorvel has detected Personal Folders (.PST) file(s) in your Quorvel Program Files Folder.\r\n"
            "~Do you wish to include them in your list of available folders?");
  // 292 is 4 + 32 + 256 in the standard message box flags: Yes and No, the question icon, and the
  // second button, No, as the default.
  EXPECT_EQ(boxes.shown[0].buttons, 292);
  EXPECT_EQ(files.Opened().size(), 3u);
  EXPECT_TRUE(HasStore("File One") && HasStore("File Two") && HasStore("File Three"));
  // The session is renewed once for the whole batch, not once per file; closing the batch adds the
  // second renewal checked below.
  EXPECT_EQ(services.renewed, 1);
  EXPECT_EQ(status.unloads, 1) << "the loaded status window is unloaded";
  EXPECT_EQ(files.PanelText(), "~Loading Personal Folders (.PST) files from your Quorvel Program Files folder...");

  files.PSTfiles("");
  EXPECT_EQ(StoreNames(), before);
  EXPECT_TRUE(files.Opened().empty());
  EXPECT_EQ(services.renewed, 2);
  EXPECT_EQ(services.dropped, 1);
  EXPECT_EQ(files.PanelText(), "~Closing Personal Folders (.PST) files from your Quorvel Program Files folder...");
}

TEST_F(WizardStoresTest, NoToTheQuestionOpensNothingAndClosesNothing) {
  MakeFile(Program(), "One.pst", "File One", {"A"});
  // 7 is the standard result for No. After it Listed() stays false, so the next call counts as
  // another opening and not as a closing.
  boxes.answers = {7};
  WizardPstFiles files(Context());
  files.PSTfiles("");
  EXPECT_FALSE(files.Listed());
  EXPECT_FALSE(HasStore("File One"));
  const auto names = StoreNames();
  files.PSTfiles("");  // asked again: a new opening, declined again
  EXPECT_EQ(StoreNames(), names);
  EXPECT_EQ(services.renewed, 0);
}

TEST_F(WizardStoresTest, TheChosenRootsFileStaysOpenTheOthersClose) {
  MakeFile(Program(), "One.pst", "File One", {"A"}, "A");
  MakeFile(Program(), "Two.pst", "File Two", {"B"});
  boxes.answers = {6};
  WizardPstFiles files(Context());
  files.PSTfiles("");
  Variant chosen = CallMember(GetMember(TopFolderNamed("File One"), "Folders"), "Item", {Variant("A")});
  // Has to come between the two calls, because the second one does the closing. It is given a
  // folder inside the file, not the store itself, and the store that holds that folder is the one
  // kept.
  files.KeepStoreOf(chosen);
  files.PSTfiles("");
  EXPECT_TRUE(HasStore("File One"));
  EXPECT_FALSE(HasStore("File Two"));
}

// Closing must go by the list of files the wizard opened, not by comparing the stores now with
// those before. Such a comparison would also close "File Other", which joined in between.
TEST_F(WizardStoresTest, StoresTheWizardDidNotOpenStayOpen) {
  // One file of the program folder was attached before the wizard; another
  // store joins the profile while the wizard is up.
  const std::string early = MakeFile(Program(), "Early.pst", "File Early", {"E"});
  store.profile->AttachStoreFile(early);
  MakeFile(Program(), "Late.pst", "File Late", {"L"});
  const std::string other = MakeFile(env.Root().string(), "Other.pst", "File Other", {"O"});
  boxes.answers = {6};
  WizardPstFiles files(Context());
  files.PSTfiles("");
  ASSERT_EQ(files.Opened().size(), 1u);
  EXPECT_EQ(files.Opened()[0].name, "File Late");
  store.profile->AttachStoreFile(other);

  files.PSTfiles("");
  EXPECT_TRUE(HasStore("File Early"));
  EXPECT_TRUE(HasStore("File Other"));
  EXPECT_FALSE(HasStore("File Late"));
}

// The new public set.
class WizardNewSetTest : public WizardStoresTest {
 protected:
  // The last part becomes the new folder's name; what stands before it is the parent, which has to
  // exist already.
  std::string Location(const std::string& rootName) { return "\\\\Public Folders\\All Public Folders\\" + rootName; }
  std::vector<std::string> PublicNames() {
    std::vector<std::string> names;
    for (const auto& f : PublicParent()->Subfolders()) names.push_back(f->Name());
    return names;
  }
};

TEST_F(WizardNewSetTest, ALocationWithoutItsParentIsRefusedAndNothingIsAttached) {
  const std::string path = MakeFile(env.Root().string(), "Set.pst", "File Set", {"Quorvel"}, "Quorvel");
  const auto names = StoreNames();
  // Filled beforehand to show that the log is emptied even when the call is refused.
  std::string log = "old";
  Variant copy;
  EXPECT_FALSE(WizardNewPublicSet(Context()).CreateFolderSetFromPST(path, "\\\\Public Folders\\Nowhere\\New", log, copy));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].prompt, "~Invalid Public Folder location!");
  // 48 is the standard exclamation icon with a lone OK button.
  EXPECT_EQ(boxes.shown[0].buttons, 48);
  EXPECT_EQ(log, "");
  EXPECT_EQ(StoreNames(), names);
}

// With no marked folder in the file its root is the source, so X and Y end up directly below
// "Sales". The log gives the order of the steps: attach, renew the session, copy, set the views,
// detach.
TEST_F(WizardNewSetTest, AFileWithoutMarkerIsCopiedWholeRenamedAndDetached) {
  const std::string path = MakeFile(env.Root().string(), "Set.pst", "File Set", {"X", "Y"});
  const auto names = StoreNames();
  std::string log;
  Variant copy;
  ASSERT_TRUE(WizardNewPublicSet(Context()).CreateFolderSetFromPST(path, Location("Sales"), log, copy));
  EXPECT_EQ(GetMember(copy, "Name").ToString(), "Sales");
  auto made = PublicParent()->FindSubfolder("Sales");
  ASSERT_TRUE(made);
  ASSERT_EQ(made->Subfolders().size(), 2u);
  EXPECT_EQ(made->Subfolders()[0]->Name(), "X");
  EXPECT_EQ(services.viewsOn, std::vector<std::string>{"Sales"});
  EXPECT_EQ(log, "~Importing {" + path + "}...\r\n~Refreshing MAPI Session...\r\n~Copying Folder Structure...\r\n"
                 "~Setting Default Views...\r\n~Closing PST File...\r\n");
  EXPECT_EQ(StoreNames(), names) << "the file is detached again";
}

// The copy, its name and its views are one unit of work in the parent's
// store, ended before the call returns: a kill anywhere in it leaves no
// part of a set (the store's kill tests show what a unit does with a kill).
// A failure in the views step keeps the set, as a step whose errors are
// ignored does.
TEST_F(WizardNewSetTest, TheCopyItsNameAndItsViewsAreOneUnitOfWork) {
  const std::string path = MakeFile(env.Root().string(), "Set.pst", "File Set", {"X", "Y"});
  bool insideAUnit = false;
  std::string nameThen;
  // Runs in the middle of the views step, the one point where the open unit and the name already
  // given can be observed. Its throw then tests that an error there still lets the call succeed
  // with both subfolders in place.
  services.whileSettingViews = [&](const Variant& root) {
    insideAUnit = store.publicStore->InUnitOfWork();
    nameThen = GetMember(root, "Name").ToString();
    throw AutomationError(5, "Views", "no views today");
  };
  std::string log;
  Variant copy;
  ASSERT_TRUE(WizardNewPublicSet(Context()).CreateFolderSetFromPST(path, Location("Sales"), log, copy));
  EXPECT_TRUE(insideAUnit) << "the views are set inside the unit";
  EXPECT_EQ(nameThen, "Sales") << "the copy has its name inside the unit";
  EXPECT_FALSE(store.publicStore->InUnitOfWork()) << "the unit has ended";
  auto made = PublicParent()->FindSubfolder("Sales");
  ASSERT_TRUE(made);
  EXPECT_EQ(made->Subfolders().size(), 2u);
}

// The marked folder "Set" is the source and "Sales" takes its place, so its child "Sub" lies
// directly below the new folder. Its neighbour "Other" is left behind.
TEST_F(WizardNewSetTest, AMarkerInASubfolderCopiesOnlyThatSubfolder) {
  const std::string path = MakeFile(env.Root().string(), "Set.pst", "File Set", {"Other", "Set"}, "Set");
  std::string log;
  Variant copy;
  ASSERT_TRUE(WizardNewPublicSet(Context()).CreateFolderSetFromPST(path, Location("Sales"), log, copy));
  auto made = PublicParent()->FindSubfolder("Sales");
  ASSERT_TRUE(made);
  ASSERT_EQ(made->Subfolders().size(), 1u);
  EXPECT_EQ(made->Subfolders()[0]->Name(), "Sub");
  EXPECT_FALSE(PublicParent()->FindSubfolder("Other"));
}

TEST_F(WizardNewSetTest, ASameNamedFolderUnderTheParentStaysAndTheCopyGetsTheRootName) {
  const std::string path = MakeFile(env.Root().string(), "Set.pst", "File Set", {"Quorvel"}, "Quorvel");
  // Kept to compare identities later, since a name alone could not tell the existing folder from a
  // copy called "Quorvel" as well.
  const auto existing = store.root->EntryId();
  std::string log;
  Variant copy;
  ASSERT_TRUE(WizardNewPublicSet(Context()).CreateFolderSetFromPST(path, Location("Second"), log, copy));
  EXPECT_EQ(PublicParent()->FindSubfolder("Quorvel")->EntryId(), existing);
  auto made = PublicParent()->FindSubfolder("Second");
  ASSERT_TRUE(made);
  // The folder handed back must be the very one found under the parent, so the entry identifiers
  // are compared, one of them turned into hex text first.
  EXPECT_EQ(GetMember(copy, "EntryID").ToString(), mapi::ToHex(made->EntryId()));
  // Two names are the existing "Quorvel" and the new "Second".
  EXPECT_EQ(PublicNames().size(), 2u) << "no stray copy left beside them";
}

TEST_F(WizardNewSetTest, AFileAttachedBeforeIsFoundByItsPathAndStaysAttached) {
  const std::string path = MakeFile(env.Root().string(), "Set.pst", "File Set", {"Set"}, "Set");
  store.profile->AttachStoreFile(path);
  // Another file joins after it, so it is no longer the last top-level folder.
  const std::string later = MakeFile(env.Root().string(), "Later.pst", "File Later", {"Later"}, "Later");
  store.profile->AttachStoreFile(later);
  std::string log;
  Variant copy;
  ASSERT_TRUE(WizardNewPublicSet(Context()).CreateFolderSetFromPST(path, Location("Sales"), log, copy));
  auto made = PublicParent()->FindSubfolder("Sales");
  ASSERT_TRUE(made);
  EXPECT_EQ(made->Subfolders()[0]->Name(), "Sub");
  // Taking the last top-level folder as the source would have copied "Later"; the lookup by path
  // avoids that.
  EXPECT_FALSE(PublicParent()->FindSubfolder("Later"));
  EXPECT_TRUE(HasStore("File Set")) << "not attached by this call, so not detached";
  EXPECT_TRUE(HasStore("File Later"));
  EXPECT_EQ(log.find("Closing PST File"), std::string::npos);
}

TEST_F(WizardNewSetTest, AFileThatCannotBeAttachedCopiesAndDetachesNothing) {
  const std::string other = MakeFile(env.Root().string(), "Other.pst", "File Other", {"O"}, "O");
  // Attached so that the profile has a usable file with a marked folder. If the failed attach went
  // unnoticed, that folder could be copied by mistake, and the unchanged public names rule this
  // out.
  store.profile->AttachStoreFile(other);
  const std::string bad = env.WriteProgramFile("Broken.pst", "not a store file").string();
  const auto names = StoreNames();
  const auto publicNames = PublicNames();
  std::string log;
  Variant copy;
  EXPECT_FALSE(WizardNewPublicSet(Context()).CreateFolderSetFromPST(bad, Location("Sales"), log, copy));
  EXPECT_EQ(StoreNames(), names);
  EXPECT_EQ(PublicNames(), publicNames);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].prompt, "~Unable to open the Personal Folders (.PST) file {" + bad + "}.");
}

// The name clash shows up after the copying, so the call has to undo finished work: it removes the
// copy, returns nothing in its place and still detaches the file. The views step comes after the
// naming and is not reached.
TEST_F(WizardNewSetTest, ACopyThatCannotTakeTheRootNameIsRemovedAgain) {
  const std::string path = MakeFile(env.Root().string(), "Set.pst", "File Set", {"Set"}, "Set");
  const auto names = StoreNames();
  const auto publicNames = PublicNames();
  std::string log;
  Variant copy;
  // "Quorvel" is taken under the parent: the copy cannot be renamed to it.
  EXPECT_FALSE(WizardNewPublicSet(Context()).CreateFolderSetFromPST(path, Location("Quorvel"), log, copy));
  EXPECT_TRUE(copy.IsNothing());
  EXPECT_EQ(PublicNames(), publicNames) << "the half-made copy is gone";
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(services.viewsOn.empty());
  EXPECT_EQ(StoreNames(), names) << "the file is detached";
}

}  // namespace
}  // namespace qv::dialogs::test
