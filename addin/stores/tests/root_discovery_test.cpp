// Root-folder discovery at the session start, and the root of any folder.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "addin/stores/root_discovery.h"
#include "addin/stores/tests/store_parts_fixture.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/source.h"
#include "platform/mapi/store.h"

namespace qv::stores::test {
namespace {

// Property tag of the folder comment. The description test reads it from each subfolder and
// overwrites it to see whether a second run writes again.
constexpr mapi::PropTag kDiscoveryTestComment = 0x3004001E;

// Stands in for the session start: it hands out the pending switch request and records what a
// successful discovery announces, so ExpectStarted can check it afterwards.
class StartupFake : public StartupSession {
 public:
  // The folder asked for by a pending switch; Nothing means no request. It changes back to Nothing
  // when the discovery clears it, so a test can tell whether the request was used up.
  Variant switchTo = Variant::Nothing();
  Variant active = Variant::Nothing();
  int located = 0;
  int saved = 0;
  Variant Switch2QvFolder() override { return switchTo; }
  void ClearSwitch2QvFolder() override { switchTo = Variant::Nothing(); }
  void SetActiveRoot(const Variant& folder) override { active = folder; }
  void SetupQvLocation() override { ++located; }
  void SaveQuorvelSetup() override { ++saved; }
};

// The folder-set load: the root's subfolders become classes under their
// names; the set put aside comes back on request.
class LoadingFake : public FolderSetLoading {
 public:
  // Keeps references, so the set, the session root and the client must outlive this object; the
  // fixture builds a new one in each SetUp for that reason.
  LoadingFake(FakeFolderSet& set, SessionRoot& root, outlook::Session& client)
      : set_(set), root_(root), client_(client) {}
  // When set, a load fails before any class is added, yet it still counts in `loads`.
  bool refuse = false;
  bool dropped = false;
  int loads = 0;
  std::vector<FakeClassPtr> aside;
  std::map<std::string, mapi::FolderPtr> replace;  // alias -> folder to put in its place
  mapi::FolderPtr from;                            // the folders' parent, when not the root itself
  // Copies the class pointers aside before emptying the set. A later RestorePreviousSet therefore
  // brings back the very same class objects, which a test can compare by pointer.
  void BeginNewSet() override {
    aside = set_.classes;
    set_.classes.clear();
  }
  void RestorePreviousSet() override { set_.classes = aside; }
  // Unlike RestorePreviousSet this leaves the set empty; `dropped` lets a test tell the two
  // endings apart.
  void DropSet() override {
    set_.classes.clear();
    dropped = true;
  }
  bool GetQuorvelFolders() override {
    ++loads;
    if (refuse) return false;
    // The session root is read at the time of the call, so the discovery must have set it before
    // it loads, unless `from` names another parent.
    auto rootFolder = from ? from : mapi::FolderOf(root_.QuorvelFolder());
    for (const auto& sub : rootFolder->Subfolders()) {
      auto it = replace.find(sub->Name());
      // The class keeps the subfolder's own name as its alias even when another folder is put in
      // its place, so a lookup by alias finds the replacement.
      set_.Put(sub->Name(), Variant(client_.WrapFolder(it == replace.end() ? sub : it->second)),
               root_.QuorvelFolder());
    }
    return true;
  }

 private:
  FakeFolderSet& set_;
  SessionRoot& root_;
  outlook::Session& client_;
};

// The wizard: each showing takes the next choice (Nothing: the user gives
// up; a cancel raises the cancel flag).
class WizardFake : public SetupWizard {
 public:
  WizardFake(SessionRoot& root, FakeStatus& status) : root_(root), status_(status) {}
  // Functions rather than folders, so each choice is made when the wizard is shown and can refer
  // to objects that a later SetUp creates.
  std::vector<std::function<Variant()>> choices;
  bool cancels = false;
  int shown = 0;
  void ShowModal() override {
    ++shown;
    // Cancel only raises the flag; the choice is still written to the root below, so the discovery
    // has to look at the flag as well as at the root.
    if (cancels) status_.cancel = true;
    // `shown` has already been counted up, so the first showing takes choices[0]. With three
    // choices the third showing takes choices[2] and a fourth gives Nothing.
    root_.SetQuorvelFolder(static_cast<std::size_t>(shown) <= choices.size() ? choices[shown - 1]() : Variant::Nothing());
  }

 private:
  SessionRoot& root_;
  FakeStatus& status_;
};

// The store answers over the profile: a root holds the marker.
class StoresFake : public DiscoveryStores {
 public:
  explicit StoresFake(MessageSearch& search) : search_(search) {}
  std::string infoStore;
  // Says no unless a test replaces it. A replacement that says yes also has to set the session
  // root itself, since the answer carries no folder.
  std::function<bool()> personalStoreFile = [] { return false; };
  int personalStoreAsked = 0;
  bool ValidQuorvelRootFolder(const Variant& folder) override {
    Variant marker = search_.FindMessageByKeyField(kKeySubject, "IPM.Note.Quorvel", folder, true, true);
    // A result that is no object and a result that is Nothing both mean that the marker was not
    // found.
    return marker.IsObject() && !marker.IsNothing();
  }
  bool IsPSTstore(const Variant& object) override {
    // An object that leads to no MAPI folder gives a null pointer, which the check below turns
    // into false instead of following it.
    auto f = mapi::FolderOf(object);
    return f && f->GetStore()->Kind() == mapi::StoreKind::PersonalFile;
  }
  bool IsMailboxStore(const Variant& object) override {
    auto f = mapi::FolderOf(object);
    return f && f->GetStore()->Kind() == mapi::StoreKind::Mailbox;
  }
  std::string PublicStoreName() override { return "Public Folders"; }
  std::string AllPublicFoldersName() override { return "All Public Folders"; }
  void SetInfoStore(const std::string& storeId) override { infoStore = storeId; }
  bool PersonalStoreFileEnabled() override {
    ++personalStoreAsked;
    return personalStoreFile();
  }

 private:
  MessageSearch& search_;
};

// Safe folder wrappers as the links give them.
class DiscoveryIdentity : public runtime::ItemIdentity {
 public:
  // Puts the item into a new wrapper through its Item property and leaves the bool argument as the
  // caller set it.
  Variant SafeItem(const Variant& item, bool&) override {
    Variant wrapper(CreateObject("Redemption.MAPIFolder"));
    LetMember(wrapper, "Item", item);
    return wrapper;
  }
  std::string SearchKey(const Variant&) override { return {}; }
};

// Runs the discovery over the fixture's stores with fakes for the session, the folder-set load,
// the wizard and the store answers. A test sets the saved root, the switch request or the wizard's
// choices, calls SetupQvSubFolders and then reads what the fakes recorded.
class RootDiscoveryTest : public StorePartsTest {
 protected:
  // Tests with several cases call this again in their body to start each case afresh. The base
  // comes first because the client and the search that it provides are dereferenced below.
  void SetUp() override {
    StorePartsTest::SetUp();
    // Starting from an empty set means that any class found later comes from the load or from the
    // test's own Put.
    folderSet.classes.clear();
    loading = std::make_unique<LoadingFake>(folderSet, root, *client);
    stores = std::make_unique<StoresFake>(*search);
    wizard = std::make_unique<WizardFake>(root, status);
    // The recorders are reset by assignment, because exact counts such as `saved == 1` would
    // otherwise add up over the cases of one test.
    startup = StartupFake();
    values = FolderSessionValues();
    status = FakeStatus();
    boxes = RecordingBoxes();
  }
  // Builds a new discovery over the same neighbours, so whatever carries over from one call to the
  // next lies in the fixture. The status fake fills two of the neighbour roles.
  RootDiscovery Discovery() {
    return RootDiscovery(DiscoveryNeighbours{tracer, objects, boxes, status, status, translator, root, startup,
                                             folderSet, *loading, *wizard, *stores, *conversions, *search, identity,
                                             values});
  }
  std::string Id(const Variant& folder) { return GetMember(folder, "EntryID").ToString(); }
  // Gives the ID in the same hexadecimal form as the EntryID property, so a wrapped folder and a
  // bare MAPI folder can be compared as strings.
  std::string Id(const mapi::FolderPtr& folder) { return mapi::ToHex(folder->EntryId()); }
  // A folder that lies in the mailbox and holds no root marker.
  Variant NoRoot() { return OutlookFolder(store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Inbox)); }
  // The full outcome of one successful start. It expects exactly one save since the last SetUp, so
  // an earlier failed run in the same test must have saved nothing.
  void ExpectStarted(const mapi::FolderPtr& expected) {
    EXPECT_EQ(Id(root.folder), Id(expected));
    EXPECT_EQ(Id(startup.active), Id(expected));
    EXPECT_GE(startup.located, 1);
    EXPECT_EQ(startup.saved, 1);
    EXPECT_EQ(stores->infoStore, mapi::ToHex(expected->GetStore()->EntryId()));
    EXPECT_TRUE(startup.switchTo.IsNothing());
    EXPECT_GE(loading->loads, 1) << "the folder set is loaded";
  }

  std::unique_ptr<LoadingFake> loading;
  std::unique_ptr<StoresFake> stores;
  std::unique_ptr<WizardFake> wizard;
  StartupFake startup;
  FolderSessionValues values;
  DiscoveryIdentity identity;
};

// The plain path: the saved root holds the marker, so neither the personal store file nor the
// wizard is consulted.
TEST_F(RootDiscoveryTest, ASavedRootIsValidatedAndItsFolderSetLoaded) {
  root.folder = OutlookFolder(store.root);  // reopened from the settings
  EXPECT_TRUE(Discovery().SetupQvSubFolders());
  ExpectStarted(store.root);
  EXPECT_EQ(wizard->shown, 0);
  EXPECT_EQ(stores->personalStoreAsked, 0);
  EXPECT_EQ(values.AccountsAlias, "Companies");
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(std::count(status.calls.begin(), status.calls.end(), "Line:[Loading Folder List...]"), 1);
}

// Each unusable saved root is tried twice, once with a user who gives up and once with a user who
// picks a good root.
TEST_F(RootDiscoveryTest, ASavedRootThatCannotServeLeadsToTheWizard) {
  struct SavedCase {
    const char* what;
    std::function<Variant()> saved;
  };
  const SavedCase cases[] = {
      {"no saved root", [] { return Variant::Nothing(); }},
      {"a root without the marker", [&] { return NoRoot(); }},
      {"a root that no longer opens",
       [&] {
         // The folder is deleted after it has been wrapped, so the saved object still exists while
         // the folder behind it is gone.
         auto gone = store.mailbox->Root()->CreateSubfolder("Gone");
         Variant f = OutlookFolder(gone);
         gone->Delete();
         return f;
       }},
  };
  for (const auto& c : cases) {
    // SetUp has to run before `saved()`, because the case functions take their folders from the
    // store that is current when they are called.
    SetUp();
    root.folder = c.saved();
    EXPECT_FALSE(Discovery().SetupQvSubFolders()) << c.what << ": the user gives up";
    EXPECT_EQ(wizard->shown, 1) << c.what;
    // The personal store file is asked before the user is left with no root, and once is enough
    // for the whole run.
    EXPECT_EQ(stores->personalStoreAsked, 1) << c.what;
    EXPECT_TRUE(root.folder.IsNothing()) << c.what;
    EXPECT_EQ(loading->loads, 0) << c.what;
    EXPECT_TRUE(boxes.shown.empty()) << c.what;

    SetUp();
    root.folder = c.saved();
    wizard->choices = {[&] { return OutlookFolder(store.root); }};
    EXPECT_TRUE(Discovery().SetupQvSubFolders()) << c.what << ": the user chooses a root";
    ExpectStarted(store.root);
  }
}

// The good saved root does not rescue the first run: the request takes precedence, and as it names
// no root the wizard is shown. The wizard has no choices here, so that run ends without a root.
TEST_F(RootDiscoveryTest, APendingSwitchToAFolderThatIsNoRoot) {
  root.folder = OutlookFolder(store.root);
  startup.switchTo = NoRoot();
  EXPECT_FALSE(Discovery().SetupQvSubFolders());
  EXPECT_EQ(wizard->shown, 1) << "the wizard appears first";
  EXPECT_FALSE(startup.switchTo.IsNothing()) << "the request stays until a discovery succeeds";

  // The second run starts with no session root, since the wizard's Nothing replaced it; the
  // request alone supplies the folder.
  startup.switchTo = OutlookFolder(store.fileRoot);
  EXPECT_TRUE(Discovery().SetupQvSubFolders()) << "a switch to a root";
  ExpectStarted(store.fileRoot);
}

TEST_F(RootDiscoveryTest, ThePersonalStoreFileSparesTheWizard) {
  stores->personalStoreFile = [&] {
    // The replacement sets the root as a side effect and then says yes, which is how the discovery
    // learns the folder.
    root.folder = OutlookFolder(store.fileRoot);
    return true;
  };
  EXPECT_TRUE(Discovery().SetupQvSubFolders());
  EXPECT_EQ(wizard->shown, 0);
  ExpectStarted(store.fileRoot);
}

// The wizard delivers a valid root together with the cancel flag. The flag wins: nothing is
// loaded, and it stays raised for the caller.
TEST_F(RootDiscoveryTest, CancelInTheWizardEndsTheStart) {
  wizard->cancels = true;
  wizard->choices = {[&] { return OutlookFolder(store.root); }};
  EXPECT_FALSE(Discovery().SetupQvSubFolders());
  EXPECT_EQ(loading->loads, 0);
  EXPECT_TRUE(status.cancel);
}

TEST_F(RootDiscoveryTest, AFolderSetThatCannotBeLoadedBringsThePreviousOneBack) {
  // This pointer is compared after the failed load, which shows that the same class object is back
  // and not a rebuilt one.
  auto previous = folderSet.Put("Previous", OutlookFolder(store.System("Contacts")));
  root.folder = OutlookFolder(store.root);
  loading->refuse = true;
  EXPECT_FALSE(Discovery().SetupQvSubFolders());
  ASSERT_EQ(folderSet.classes.size(), 1u);
  EXPECT_EQ(folderSet.classes[0], previous);
  EXPECT_EQ(startup.saved, 0);
  EXPECT_TRUE(startup.active.IsNothing());
}

// The root passes its validation, but the session refuses to take it. The error ends in a single
// message box with the procedure, the number and the text, and the caller gets false.
TEST_F(RootDiscoveryTest, ARootThatCannotBeTakenIsReported) {
  root.folder = OutlookFolder(store.root);
  root.refuse = true;
  EXPECT_FALSE(Discovery().SetupQvSubFolders());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].prompt,
            "SetupQvSubFolders - SetupQvFolders\n-2147221477\tUnable to set Quorvel RootFolder!");
  EXPECT_EQ(boxes.shown[0].buttons, 0);
}

TEST_F(RootDiscoveryTest, AnUnsynchronisedCachedRootIsRefusedAndTheChoiceIsBounded) {
  // A cached copy of the root whose folder set's Users folder is a cached
  // copy without hidden items (never synchronised), or with its
  // folder-location message (synchronised).
  mapi::FolderPtr cachedRoot;
  const auto arrange = [&](bool usersSynchronised) {
    // SetUp replaces the loader, so `from` and `replace` have to be filled in after it.
    SetUp();
    cachedRoot = store.root->CreateCachedCopy(1);
    // The marker lets the cached copy pass the root test, so the outcome depends on the Users
    // folder alone.
    mapi::testing::AddFolderLocation(*cachedRoot, "IPM.Note.Quorvel");
    auto usersCopy = store.root->CreateSubfolder("Users", "IPF.Contact", true)->CreateCachedCopy(1);
    if (usersSynchronised) mapi::testing::AddFolderLocation(*usersCopy, "Users");
    // The loader lists the subfolders of the original root while the session root is its cached
    // copy, and Users is swapped for its own cached copy.
    loading->from = store.root;
    loading->replace["Users"] = usersCopy;
    root.folder = OutlookFolder(cachedRoot);
  };

  arrange(false);
  // The third choice is a good root. Reaching it would make the discovery succeed, so the false
  // result shows that the limit ended the run first.
  wizard->choices = {[&] { return OutlookFolder(cachedRoot); }, [&] { return OutlookFolder(cachedRoot); },
                     [&] { return OutlookFolder(store.root); }};
  EXPECT_FALSE(Discovery().SetupQvSubFolders()) << "the same folder chosen again and again";
  ASSERT_EQ(static_cast<int>(boxes.shown.size()), kMaxUnsynchronisedChoices);
  EXPECT_EQ(boxes.shown[0].prompt, kUnsynchronisedRootPrompt);
  EXPECT_EQ(boxes.shown[0].buttons, 48);
  EXPECT_EQ(boxes.shown[0].title, "Quorvel");
  // The saved root accounts for the first refusal without a wizard, which is why there is one
  // showing fewer than there are messages.
  EXPECT_EQ(wizard->shown, kMaxUnsynchronisedChoices - 1) << "offered again after each refusal but the last";
  EXPECT_TRUE(loading->dropped);
  EXPECT_TRUE(root.folder.IsNothing());
  EXPECT_EQ(startup.saved, 0);

  arrange(false);
  // Users is still swapped for the unsynchronised copy in this run. The choice passes because the
  // chosen root is not itself a cached copy.
  wizard->choices = {[&] { return OutlookFolder(store.root); }};
  EXPECT_TRUE(Discovery().SetupQvSubFolders()) << "another root chosen after the message";
  EXPECT_EQ(boxes.shown.size(), 1u);
  ExpectStarted(store.root);

  // Differs from the refused arrangement just by the folder-location message in the Users copy.
  arrange(true);
  EXPECT_TRUE(Discovery().SetupQvSubFolders()) << "a synchronised cached root is taken";
  EXPECT_TRUE(boxes.shown.empty());

  arrange(false);
  client->SetVersion("10.0");
  EXPECT_TRUE(Discovery().SetupQvSubFolders()) << "a client without ExchangeConnectionMode never refuses";
  EXPECT_TRUE(boxes.shown.empty());
}

// With a Companies folder an empty alias becomes "Companies" while an existing "Accounts" is kept.
// Without that folder the alias ends as "Accounts", even if it was "Companies" before.
TEST_F(RootDiscoveryTest, TheAccountsAlias) {
  struct AliasCase {
    const char* before;
    bool companiesFolder;
    const char* after;
  };
  const AliasCase cases[] = {
      {"", true, "Companies"}, {"Accounts", true, "Accounts"}, {"", false, "Accounts"}, {"Companies", false, "Accounts"}};
  for (const auto& c : cases) {
    SetUp();
    // Renaming takes the name Companies out of the set while the folder itself stays loaded under
    // "Firms".
    if (!c.companiesFolder) store.System("Companies")->SetName("Firms");
    values.AccountsAlias = c.before;
    root.folder = OutlookFolder(store.root);
    EXPECT_TRUE(Discovery().SetupQvSubFolders());
    EXPECT_EQ(values.AccountsAlias, c.after) << "before " << c.before << ", Companies " << c.companiesFolder;
  }
}

TEST_F(RootDiscoveryTest, AnEmptyRootCommentDescribesEveryFolderOnce) {
  root.folder = OutlookFolder(store.root);
  EXPECT_TRUE(Discovery().SetupQvSubFolders());
  for (const auto& sub : store.root->Subfolders())
    EXPECT_EQ(sub->Get(kDiscoveryTestComment)->Str(), "Quorvel") << sub->Name();

  // With a comment on the root the descriptions count as done. Contacts gets a text other than
  // "Quorvel", so that a second writing would show.
  store.root->Set(kDiscoveryTestComment, mapi::PropValue::String("Quorvel root"));
  store.System("Contacts")->Set(kDiscoveryTestComment, mapi::PropValue::String("Customers"));
  folderSet.classes.clear();
  root.folder = OutlookFolder(store.root);
  EXPECT_TRUE(Discovery().SetupQvSubFolders());
  EXPECT_EQ(store.System("Contacts")->Get(kDiscoveryTestComment)->Str(), "Customers") << "nothing is written";
}

// The first discovery fills the folder set, and the second one reads it through the shared
// neighbours. A folder that belongs to the set, or lies below one of its folders, leads to the
// session root.
TEST_F(RootDiscoveryTest, TheRootOfAnyFolder) {
  root.folder = OutlookFolder(store.root);
  ASSERT_TRUE(Discovery().SetupQvSubFolders());
  auto discovery = Discovery();

  // A cached copy of a system folder matches its folder-set entry.
  EXPECT_EQ(Id(discovery.GetQvRootFromSubFolder(OutlookFolder(store.cachedCopy))), Id(store.root));
  EXPECT_EQ(Id(discovery.GetQvRootFromSubFolder(CdoFolder(store.online))), Id(store.root)) << "given as CDO";
  // Below a system folder: not a member, found by its path below the root.
  auto below = store.online->CreateSubfolder("Regional");
  EXPECT_EQ(Id(discovery.GetQvRootFromSubFolder(OutlookFolder(below))), Id(store.root));
  // A mailbox folder outside the set: Nothing.
  EXPECT_TRUE(discovery.GetQvRootFromSubFolder(NoRoot()).IsNothing());
  EXPECT_TRUE(discovery.GetQvRootFromSubFolder(Variant::Nothing()).IsNothing());

  // In a store file only equal IDs match.
  auto fileFolder = store.fileRoot->CreateSubfolder("Leads");
  std::string near = Id(fileFolder);
  // Changes just the last character, for example a final 0 to 1. CachedCopyComparable ignores the
  // last three characters, so this ID would match if the cached-copy comparison were used here.
  near.back() = near.back() == '0' ? '1' : '0';
  folderSet.classes.clear();
  // The class has no folder object, so its `folderId` is what the lookup can match.
  auto cls = folderSet.Put("Leads", Variant::Nothing());
  cls->folderId = near;
  EXPECT_TRUE(discovery.GetQvRootFromSubFolder(OutlookFolder(fileFolder)).IsNothing());
  cls->folderId = Id(fileFolder);
  // The result is the session's current root and not the file's own root, because belonging to the
  // loaded set decides.
  EXPECT_EQ(Id(discovery.GetQvRootFromSubFolder(OutlookFolder(fileFolder))), Id(store.root));
}

TEST_F(RootDiscoveryTest, AFolderOfAnotherSetLeadsToItsRoot) {
  root.folder = OutlookFolder(store.root);
  ASSERT_TRUE(Discovery().SetupQvSubFolders());
  // Another folder set in the public folders, which the walk finds by the
  // folder-location message of its top.
  auto all = store.root->Parent();
  auto other = all->CreateSubfolder("Second Set");
  mapi::testing::AddFolderLocation(*other, "IPM.Note.Quorvel");
  auto contacts = other->CreateSubfolder("Contacts");
  mapi::testing::AddFolderLocation(*contacts, "Contacts");
  folderSet.Put("Second Contacts", OutlookFolder(contacts));  // known by alias only
  // The ID no longer fits, so the folder cannot be taken for a member of the current set, and the
  // walk up to the marker has to find the other root.
  folderSet.classes.back()->folderId = "00";                 // and no longer matching by ID
  EXPECT_EQ(Id(Discovery().GetQvRootFromSubFolder(OutlookFolder(contacts))), Id(other));
}

// The sample has 42 + 1 + 25 + 22 + 3 = 93 characters, so the comparable form has 90. Index 42 is
// character forty-three, which differs between the copies (0 and 8), as do the last three (000 and
// 100).
TEST(CachedCopyComparableTest, CharacterFortyThreeAndTheLastThree) {
  const std::string online = std::string(42, 'A') + "0" + "BCDEFGHIJKLMNOPQRSTUVWXYZ" + std::string(22, 'B') + "000";
  std::string cached = online;
  cached[42] = '8';
  cached.replace(cached.size() - 3, 3, "100");
  EXPECT_EQ(CachedCopyComparable(online), CachedCopyComparable(cached));
  EXPECT_EQ(CachedCopyComparable(online).size(), online.size() - 3);
  // A string this short comes back whole instead of losing its last three characters.
  EXPECT_EQ(CachedCopyComparable("ABC"), "ABC");
}

}  // namespace
}  // namespace qv::stores::test
