// The folder-set setup wizard driven by a scripted user over a client
// session: the switch to an existing set (the tree, the roots it accepts, the
// personal folders files of the program folder) and the new public set.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "addin/dialogs/frm_select_folder.h"
#include "addin/dialogs/tests/wizard_test_fixture.h"
#include "platform/automation/object.h"
#include "platform/forms/headless_presenter.h"
#include "platform/forms/presenter.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/store.h"

namespace qv::dialogs::test {
namespace {

// The session's and the store session's answers over the test's profile.
class SelectServicesFake : public WizardFolderServices {
 public:
  // Keeps references to the two fixtures, which must therefore outlive this object, and a function
  // that turns a store's folder into the automation object the wizard works with.
  SelectServicesFake(mapi::testing::StoreFixture& stores, WizardServicesFake& storeWork,
                     std::function<Variant(const mapi::FolderPtr&)> outlookFolder)
      : stores_(stores), storeWork_(storeWork), outlookFolder_(std::move(outlookFolder)) {}

  // Tests that need an active root assign this directly, which leaves the write count at 0.
  Variant root = Variant::Nothing();
  // Tells a root that was never written from one that was written back with the same folder.
  int rootWrites = 0;
  bool onlineRoot = false;
  // When false, the first page offers only the switch to an existing set.
  bool propertyPage = true;
  // When false, choosing the creation of a set is answered with a message and the wizard stays on
  // its first page.
  bool exchange = true;
  std::optional<std::string> chosenFile;

  Variant QuorvelFolder() override { return root; }
  void SetQuorvelFolder(const Variant& folder) override {
    root = folder;
    ++rootWrites;
  }
  std::string SetupAs() override { return "Exch-Online"; }
  void SetOnlineRootFolder() override { onlineRoot = true; }
  bool PropertyPageAvailable() override { return propertyPage; }
  // A folder is a valid root only when the search for a marked root, started at that folder, gives
  // the folder itself. A marked folder further down has another EntryID, so its parent is refused.
  // The object checks come first so that no EntryID is read from Nothing.
  bool ValidQuorvelRootFolder(const Variant& folder) override {
    Variant marked = storeWork_.RootFolderBelow(folder);
    return marked.IsObject() && !marked.IsNothing() &&
           GetMember(marked, "EntryID").ToString() == GetMember(folder, "EntryID").ToString();
  }
  // The object model gives the StoreID as hex text, so the store's binary id is converted before
  // comparing.
  bool IsPublicStore(const Variant& folder) override {
    return GetMember(folder, "StoreID").ToString() == mapi::ToHex(stores_.publicStore->EntryId());
  }
  bool CdoOnline() override { return false; }
  // Compares ids because two automation objects may stand for the same folder.
  bool IsSameFolderOrItem(const Variant& a, const Variant& b) override {
    return GetMember(a, "EntryID").ToString() == GetMember(b, "EntryID").ToString();
  }
  std::string PublicFolderEntryId(const Variant&) override { return {}; }
  bool HasExchangeStore() override { return exchange; }
  // The fixture's root is the "Quorvel" folder, so its parent is "All Public Folders", where new
  // sets are created.
  Variant TopPublicFolder() override { return outlookFolder_(stores_.root->Parent()); }
  std::string GetFolderPathByFolder(const Variant& folder) override { return GetMember(folder, "FolderPath").ToString(); }
  std::optional<std::string> ChoosePstFile(const std::string&) override { return chosenFile; }

 private:
  mapi::testing::StoreFixture& stores_;
  WizardServicesFake& storeWork_;
  std::function<Variant(const mapi::FolderPtr&)> outlookFolder_;
};

// The services are declared before the wizard that is built on them, and the presenter before the
// object that installs it. The stores and their helpers come from the base class, so they already
// exist when these members are initialised.
class SelectFolderTest : public WizardStoresTest {
 protected:
  void SetUp() override {
    WizardStoresTest::SetUp();
    presenter.SetFailureHandler([](const std::string& message) { ADD_FAILURE() << message; });
  }
  void Show() { wizard.ShowModal(); }
  // An unset root gives an empty name, since a member cannot be read from Nothing.
  std::string RootName() { return select.root.IsNothing() ? "" : GetMember(select.root, "Name").ToString(); }
  frmSelectFolder& Form() { return wizard.Form(); }

  forms::HeadlessFormPresenter presenter{&env.Loop()};
  forms::ScopedFormPresenter installPresenter{presenter};
  SelectServicesFake select{store, services, [this](const mapi::FolderPtr& f) { return OutlookFolder(f); }};
  SetupWizardDialog wizard{Context(), select};
};

// Two files lie in the program folder, but only "Set" in the first is marked as a root. The script
// tries the unmarked "Plain" first, to see Next refused, and then takes "Set"; afterwards the
// first file must still be open and the second closed again.
TEST_F(SelectFolderTest, TheStartUpSwitchOpensTheProgramFolderFilesAndKeepsOnlyTheChosenRootsFile) {
  MakeFile(Program(), "One.pst", "File One", {"Set", "Plain"}, "Set");
  MakeFile(Program(), "Two.pst", "File Two", {"Other"});
  select.propertyPage = false;
  // The answer is queued before the showing because the message box comes up while the wizard
  // runs, when the test body cannot act.
  boxes.answers = {6};
  std::string welcome;
  std::vector<std::string> options;
  presenter.OnForm("frmSelectFolder")
      .Do([&](forms::WindowForm&) {
        // Copied on the first page, before Next replaces what the wizard shows.
        welcome = Form().lblDescription()->Caption();
        for (long i = 0; i < Form().lstOptions()->ListCount(); ++i) options.push_back(Form().lstOptions()->TextOf(i));
      })
      .Pick("lstOptions", "#1")
      .Click("cmdNext")
      .ChooseNode("tvwFolders", "File One/Plain")
      .Do([&](forms::WindowForm&) { EXPECT_FALSE(Form().cmdNext()->Enabled()) << "no root marker: refused"; })
      .ChooseNode("tvwFolders", "File One/Set")
      .Click("cmdNext");
  Show();

  EXPECT_EQ(welcome, "~Welcome to the Quorvel Folder Wizard.\r\nQuorvel is unable to find a valid set of folders."
                     "\r\n\r\nPlease make a selection from the list shown above.");
  EXPECT_EQ(options, std::vector<std::string>{"~Switch to an existing set of Quorvel Folders"})
      << "no creation without the property page component";
  EXPECT_EQ(RootName(), "Set");
  EXPECT_TRUE(HasStore("File One")) << "the chosen root's file stays open";
  EXPECT_FALSE(HasStore("File Two"));
  EXPECT_FALSE(Form().Loaded());
}

TEST_F(SelectFolderTest, TheCloseBoxClosesTheOpenedFilesAndLeavesTheRoot) {
  MakeFile(Program(), "One.pst", "File One", {"Set"}, "Set");
  select.root = OutlookFolder(store.root);
  // Making a file does not leave it open as a store, so this list lacks "File One". The script
  // checks that the wizard did open it, which gives the equal lists afterwards their meaning.
  const auto names = StoreNames();
  boxes.answers = {6};
  presenter.OnForm("frmSelectFolder")
      .Pick("lstOptions", "#1")
      .Click("cmdNext")
      .Do([&](forms::WindowForm&) { EXPECT_TRUE(HasStore("File One")); })
      .ChooseNode("tvwFolders", "File One/Set")
      .Close();
  Show();
  EXPECT_EQ(StoreNames(), names);
  // The name alone would not show a needless write of the same root; the count does.
  EXPECT_EQ(select.rootWrites, 0);
  EXPECT_EQ(RootName(), "Quorvel");
}

// The folder chosen is the one already active. It would otherwise be a valid root, so the disabled
// Next, the empty choice and the single message come from its being in use.
TEST_F(SelectFolderTest, TheActiveRootIsRefusedWithAMessageAndCancelKeepsIt) {
  select.root = OutlookFolder(store.root);
  presenter.OnForm("frmSelectFolder")
      .Pick("lstOptions", "#1")
      .Click("cmdNext")
      .Expand("tvwFolders", "Public Folders/All Public Folders")
      .ChooseNode("tvwFolders", "Public Folders/All Public Folders/Quorvel")
      .Do([&](forms::WindowForm&) {
        EXPECT_FALSE(Form().cmdNext()->Enabled());
        EXPECT_EQ(Form().cmdNext()->Caption(), "~Next >");
        EXPECT_TRUE(Form().Folder().IsNothing());
      })
      .Click("cmdCancel");
  Show();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].buttons, 64);
  EXPECT_EQ(select.rootWrites, 0);
}

TEST_F(SelectFolderTest, TheTreeListsEachLevelOnceAndKeepsThePlaceholderOfAFolderWithoutSubfolders) {
  // The file is made outside the program folder and attached by hand, so the wizard meets it as a
  // store that is already open.
  MakeFile(env.Root().string(), "Empty.pst", "File Empty", {});
  store.profile->AttachStoreFile(env.Root().string() + "/Empty.pst");
  long afterFirst = 0;
  long afterSecond = 0;
  std::string emptyChild;
  presenter.OnForm("frmSelectFolder")
      .Pick("lstOptions", "#1")
      .Click("cmdNext")
      .Expand("tvwFolders", "Public Folders/All Public Folders")
      .Expand("tvwFolders", "Public Folders/All Public Folders/Quorvel")
      .Do([&](forms::WindowForm&) { afterFirst = Form().tvwFolders()->NodeCount(); })
      .Expand("tvwFolders", "Public Folders/All Public Folders/Quorvel", false)
      .Expand("tvwFolders", "Public Folders/All Public Folders/Quorvel")
      .Do([&](forms::WindowForm&) {
        afterSecond = Form().tvwFolders()->NodeCount();
        // Tree nodes are found by the folder's EntryID, which serves as their key.
        auto top = Form().tvwFolders()->FindNode(GetMember(TopFolderNamed("File Empty"), "EntryID").ToString());
        // If the node or its child is absent, the text stays empty and the expectation below fails
        // instead of the script reading through null.
        if (top && top->FirstChild()) emptyChild = top->FirstChild()->Text();
      })
      .Click("cmdCancel");
  Show();
  // Keeps the equality below from passing on two empty trees.
  EXPECT_GT(afterFirst, 0);
  EXPECT_EQ(afterSecond, afterFirst) << "expanding again lists nothing twice";
  EXPECT_EQ(emptyChild, "@DUMMY@");
}

TEST_F(SelectFolderTest, TheCreationWithoutExchangeStaysOnTheFirstPage) {
  select.exchange = false;
  presenter.OnForm("frmSelectFolder")
      .Pick("lstOptions", "#2")
      .Click("cmdNext")
      .Do([&](forms::WindowForm&) {
        EXPECT_TRUE(Form().Page(0)->Visible());
        // The list index counts from 0, so the script's option "#2" is index 1: the choice is kept
        // after the refusal.
        EXPECT_EQ(Form().lstOptions()->ListIndex(), 1);
      })
      .Click("cmdCancel");
  Show();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].buttons, 48);
}

// Takes the proposed file but types another location. On the last page the Cancel button reads
// Done, so the script's final click on it completes the wizard, and the new root must stay set.
TEST_F(SelectFolderTest, ANewPublicSetFromTheProposedFileBecomesTheRootWithDone) {
  // The name matters: the wizard proposes exactly this file in the program folder, and the test
  // leaves the file box as proposed.
  MakeFile(Program(), "Quorvel.PST", "File Set", {"Quorvel"}, "Quorvel");
  boxes.answers = {6};
  std::string proposedFile;
  std::string proposedLocation;
  presenter.OnForm("frmSelectFolder")
      .Pick("lstOptions", "#2")
      .Click("cmdNext")
      .Do([&](forms::WindowForm&) {
        // Both proposals are copied before the script overwrites the location.
        proposedFile = Form().txtPSTfile()->Text();
        proposedLocation = Form().txtLocation()->Text();
      })
      .Fill("txtLocation", "\\\\Public Folders\\All Public Folders\\Sales")
      .Click("cmdNext")
      .Do([&](forms::WindowForm&) { EXPECT_EQ(Form().cmdCancel()->Caption(), "~Done"); })
      .Click("cmdCancel");
  Show();
  EXPECT_EQ(proposedFile, (env.ProgramFolder() / "Quorvel.PST").string());
  EXPECT_EQ(proposedLocation, "\\\\Public Folders\\All Public Folders\\Quorvel");
  // The new root is named after the last part of the typed location, "Sales", although the root
  // folder inside the file is called "Quorvel".
  EXPECT_EQ(RootName(), "Sales");
  EXPECT_TRUE(store.root->Parent()->FindSubfolder("Sales"));
  // The file is only the source of the new set, so it must not stay open as a store.
  EXPECT_FALSE(HasStore("File Set"));
}

}  // namespace
}  // namespace qv::dialogs::test
