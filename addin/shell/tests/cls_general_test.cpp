// The session state object over a store session: what its constructor
// reopens from the user's settings, the session switches it reads, how it
// saves a root, and the root's one owner as the store session sees it.
#include <gtest/gtest.h>

#include <string>

#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/shell/general_item_folders.h"
#include "addin/shell/cls_general.h"
#include "addin/shell/general_root.h"
#include "addin/stores/session_reads.h"
#include "addin/stores/store_folders.h"
#include "addin/stores/test_support/store_session_fixture.h"
#include "platform/automation/error.h"
#include "platform/automation/try.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/session.h"
#include "platform/windows/settings.h"

namespace qv::shell {
namespace {

// The search windows as clsGeneral hands LoadVBForm on: writes down what
// it was asked and answers through the by-reference arguments.
class GeneralSearchWindows : public SearchWindows {
 public:
  // One entry per call, its parts joined by "|": the parent's type name, the form name, the folder
  // alias and the control.
  std::vector<std::string> asked;
  bool LoadVBForm(const Variant&, const Variant& parentItem, const std::string& formName, std::string& folderAlias,
                  Variant& control) override {
    // Recorded before the two by-reference arguments are overwritten below, so the entry shows
    // what the caller passed in. The parent goes in by its type name, so it has to hold an object
    // here.
    asked.push_back(Target(parentItem).TypeName() + "|" + formName + "|" + folderAlias + "|" +
                    control.ToString());
    folderAlias = "Contacts";
    control = Variant("changed");
    return false;
  }
};

// Runs clsGeneral over the store session fixture with real settings, folder resolution and store
// classification; the status window and the search windows are fakes. A test first logs on, then
// writes settings, then calls Make, because the constructor is what reads them.
class GeneralTest : public stores::test::StoreSessionTest {
 protected:
  void SetUp() override {
    StoreSessionTest::SetUp();
    // At the start-up clsGeneral is not among the session's objects while
    // it is being made.
    objects.General = nullptr;
  }
  void TearDown() override {
    // Drops the session's reference before the base fixture takes down what clsGeneral works on.
    objects.General = nullptr;
    StoreSessionTest::TearDown();
  }

  void Save(const char* section, const char* key, const std::string& value) {
    win::CurrentSettings().SaveSetting("Quorvel", section, key, value);
  }
  std::string Saved(const char* section, const char* key) {
    // The default tells a key that was never written ("<missing>") from one that was saved empty
    // ("").
    return win::CurrentSettings().GetSetting("Quorvel", section, key, "<missing>");
  }
  static std::string Hex(const mapi::FolderPtr& folder) { return mapi::ToHex(folder->EntryId()); }
  static std::string StoreHex(const mapi::FolderPtr& folder) { return mapi::ToHex(folder->GetStore()->EntryId()); }
  // The root values SaveQuorvelSetup would have written for the folder.
  void Remember(const char* section, const mapi::FolderPtr& folder) {
    // Both store keys get the same ID here; a test that needs a broken root overwrites one key
    // afterwards.
    Save(section, "RootFolder", Hex(folder));
    Save(section, "InfoStore", StoreHex(folder));
    Save(section, "CDOInfoStore", StoreHex(folder));
  }
  // Each call builds a new clsGeneral from the settings as they are then, over the same
  // neighbours, so a second call acts as a second start-up.
  std::shared_ptr<clsGeneral> Make() { return CreateGeneral(generalNeighbours, objects); }
  static std::string RootOf(clsGeneral& general) {
    // A root of Nothing has no EntryID to ask for, so it is turned into the word "Nothing", which
    // also reads well in a failed comparison.
    Variant root = general.QuorvelFolder();
    return root.IsNothing() ? "Nothing" : GetMember(root, "EntryID").ToString();
  }

  runtime::test::FakeStatusWindow status;
  ShellSession shell;
  stores::StoreFolders folders{context, classes};
  SessionGeneralStores generalStores{objects, folders, classes, neighbours};
  GeneralSearchWindows searchWindows;
  FolderSetItemFolders itemFolders{folderSet};
  // Stays the last member: it is built from the members above, and C++ initialises members in the
  // order of their declaration.
  GeneralNeighbours generalNeighbours{tracer, objects, boxes,  status,        shell,
                                      generalStores, loaded, searchWindows, itemFolders};
};

TEST_F(GeneralTest, AFirstStartHasNoRootAndTheDefaults) {
  LogOn();
  // The switches and the prefix start at the opposite of their defaults, so the checks below prove
  // that making clsGeneral sets them and does not merely leave them alone.
  shell.FieldPrefix = "old";
  shell.DoCopyItems = shell.ResolveUserEmail = false;
  auto general = Make();
  EXPECT_EQ(RootOf(*general), "Nothing");
  EXPECT_EQ(general->StoreID(), "");
  EXPECT_TRUE(shell.ResolveUserEmail);
  EXPECT_TRUE(shell.DoCopyItems);
  EXPECT_FALSE(shell.CachedCopy);
  EXPECT_EQ(shell.FieldPrefix, "qv");
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(GeneralOf(objects), general) << "kept among the session's objects";
}

TEST_F(GeneralTest, TheRememberedRootAndTheSwitchesOfStartup) {
  LogOn();
  Remember("Startup", store.root);
  // Two spellings of False, to show that the case of the stored text does not matter.
  Save("Startup", "ResolveUserEmail", "False");
  Save("Startup", "DoCopyItems", "false");
  Save("Startup", "FieldPrefix", "crm");
  auto general = Make();
  EXPECT_EQ(RootOf(*general), Hex(store.root));
  EXPECT_EQ(general->StoreID(), StoreHex(store.root));
  EXPECT_FALSE(shell.ResolveUserEmail);
  EXPECT_FALSE(shell.DoCopyItems);
  EXPECT_FALSE(shell.CachedCopy) << "the root has its folder-location message";
  EXPECT_EQ(shell.FieldPrefix, "crm");
}

TEST_F(GeneralTest, SwitchesAsTheSettingsKeepThem) {
  const struct {
    const char* stored;
    // Only a recognised false value turns a switch off: "False" in any case and with blanks around
    // it, or "0". Empty text and unknown text such as "maybe" read as True, so a damaged setting
    // leaves the switch at its default.
    bool value;
  } cases[] = {{"", true}, {"True", true}, {"False", false}, {"FALSE", false}, {"0", false},
               {"-1", true}, {" false ", false}, {"maybe", true}};
  for (const auto& c : cases) {
    EXPECT_EQ(SwitchSetting(c.stored), c.value) << '"' << c.stored << '"';
  }
}

TEST_F(GeneralTest, AStoreThatIsGoneFallsBackToThePreviousRoot) {
  LogOn();
  Remember("Startup", store.root);
  // Only the CDO store ID is spoiled; RootFolder and InfoStore still name the real root. The
  // fallback below is therefore due to the store that cannot be opened and not to a missing folder
  // ID.
  Save("Startup", "CDOInfoStore", "00DEAD");
  Save("Startup", "FieldPrefix", "crm");
  Remember("Previous", store.fileRoot);
  Save("Previous", "DoCopyItems", "False");
  auto general = Make();
  EXPECT_EQ(RootOf(*general), Hex(store.fileRoot));
  EXPECT_EQ(general->StoreID(), StoreHex(store.fileRoot));
  EXPECT_FALSE(shell.DoCopyItems) << "the switches come from \"Previous\"";
  // "crm" stands under "Startup", but once the reading has moved to "Previous" it is not used, and
  // the default prefix applies.
  EXPECT_EQ(shell.FieldPrefix, "qv") << "\"Previous\" keeps no prefix of its own";
}

TEST_F(GeneralTest, NoPreviousRootLeavesTheSessionWithoutOne) {
  LogOn();
  Remember("Startup", store.root);
  // Keeps the first 40 hexadecimal digits (20 bytes) of the real ID and replaces the rest, so the
  // store is still right but the folder cannot be found.
  Save("Startup", "RootFolder", Hex(store.root).substr(0, 40) + "FFFFFFFF");
  // "Previous" gets a switch but no root. The switch being read shows that the fallback did take
  // place, even though it found no folder to open.
  Save("Previous", "ResolveUserEmail", "False");
  auto general = Make();
  EXPECT_EQ(RootOf(*general), "Nothing");
  EXPECT_FALSE(shell.ResolveUserEmail) << "read from \"Previous\"";
}

TEST_F(GeneralTest, AnUnsynchronisedCachedRootOfflineEndsTheReadingWithAPrefixStill) {
  // Set before the logon, so the session is offline from its start.
  store.profile->SetOffline(true);
  LogOn();
  // The status window starts out visible, so that the check below can see it being hidden for the
  // message box.
  status.loaded = status.visible = true;
  Remember("Startup", store.cachedCopy);
  Save("Startup", "FieldPrefix", "crm");
  Save("Startup", "DoCopyItems", "False");
  auto general = Make();
  EXPECT_EQ(RootOf(*general), "Nothing");
  // ASSERT rather than EXPECT, because the lines below index the first box and must not run on an
  // empty list.
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].prompt, kUnsynchronisedOfflineRoot);
  EXPECT_EQ(boxes.shown[0].buttons, 48);
  EXPECT_EQ(boxes.shown[0].title, "Quorvel");
  EXPECT_FALSE(status.visible) << "the status window is out of the way of the box";
  EXPECT_TRUE(shell.CachedCopy);
  // "DoCopyItems" is stored as False, so True here can only be the value the shell session began
  // with.
  EXPECT_TRUE(shell.DoCopyItems) << "the reading ended before the switches";
  EXPECT_EQ(shell.FieldPrefix, "crm") << "the prefix is read all the same, never left empty";
}

TEST_F(GeneralTest, ACachedRootOnlineIsReplacedByItsPublicFolder) {
  LogOn();
  Remember("Startup", store.cachedCopy);
  auto general = Make();
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_TRUE(shell.CachedCopy);
  // The saved ID is the cached copy's, yet the root is the public folder's: the constructor swaps
  // the folder and does not just reopen what the settings name.
  EXPECT_EQ(RootOf(*general), Hex(store.online));
}

TEST_F(GeneralTest, APublicRootOfflineWithoutSubfoldersBecomesItsCachedCopy) {
  // A synchronised cached copy: it holds the folder's hidden messages.
  mapi::FolderPtr copy = store.online->CreateCachedCopy(0);
  mapi::testing::AddFolderLocation(*copy, "Contacts");
  store.profile->SetOffline(true);
  LogOn();
  Remember("Startup", store.online);
  auto general = Make();
  EXPECT_EQ(RootOf(*general), Hex(copy));
  // The root and the StoreID part here: the folder is the cached copy, while the ID still names
  // the store of the public folder.
  EXPECT_EQ(general->StoreID(), StoreHex(store.online)) << "the StoreID as the settings keep it";
  EXPECT_TRUE(boxes.shown.empty());

  // The settings are not written again. The second clsGeneral reads the same remembered root, so
  // the connection state alone decides between the cached copy and the public folder.
  store.profile->SetOffline(false);
  cdo->Logoff();
  LogOn();
  auto online = Make();
  EXPECT_EQ(RootOf(*online), Hex(store.online)) << "online the public folder itself";
}

TEST_F(GeneralTest, SaveKeepsTheEarlierRootInPrevious) {
  LogOn();
  auto general = Make();
  objects.General = general;
  general->SetQuorvelFolder(OutlookFolder(store.root));
  // The store ID is put on clsCDO by hand, because no root-folder discovery runs in this test to
  // record it.
  cdo->SetInfoStore(StoreHex(store.root));
  general->SaveQuorvelSetup();
  // There was no earlier root to keep, yet the keys are written: a key left out would read as
  // "<missing>" and not as empty text.
  for (const char* key : kRootSettings) EXPECT_EQ(Saved("Previous", key), "") << key << ": first save ever";
  EXPECT_EQ(Saved("Startup", "RootFolder"), Hex(store.root));
  EXPECT_EQ(Saved("Startup", "InfoStore"), StoreHex(store.root));
  EXPECT_EQ(Saved("Startup", "CDOInfoStore"), StoreHex(store.root));
  EXPECT_EQ(Saved("Startup", "State"), "Online");
  EXPECT_EQ(Saved("Startup", "LogFieldChanges"), "False");
  EXPECT_EQ(Saved("Startup", "DoCopyItems"), "True");

  // A value that saving would not write by itself. If the second save copied "Startup" over
  // "Previous", the marker would turn into "Online".
  Save("Previous", "State", "marker");
  general->SaveQuorvelSetup();
  EXPECT_EQ(Saved("Previous", "State"), "marker") << "the same root again leaves \"Previous\" alone";

  // A switch to the store file's root and back.
  general->SetQuorvelFolder(OutlookFolder(store.fileRoot));
  cdo->SetInfoStore(StoreHex(store.fileRoot));
  // Changed together with the root, so it belongs to the store file's set-up and must travel with
  // it: first into "Startup", then into "Previous" at the next switch.
  shell.DoCopyItems = false;
  general->SaveQuorvelSetup();
  EXPECT_EQ(Saved("Previous", "RootFolder"), Hex(store.root));
  EXPECT_EQ(Saved("Previous", "CDOInfoStore"), StoreHex(store.root));
  // The marker is gone, so this save did move the old "Startup" values, which the same-root save
  // before it had not done.
  EXPECT_EQ(Saved("Previous", "State"), "Online");
  EXPECT_EQ(Saved("Startup", "RootFolder"), Hex(store.fileRoot));
  EXPECT_EQ(Saved("Startup", "DoCopyItems"), "False");

  general->SetQuorvelFolder(OutlookFolder(store.root));
  general->SaveQuorvelSetup();
  // Switching back makes the store file's root the previous one, so the two sections have traded
  // places and no third root is kept.
  EXPECT_EQ(Saved("Previous", "RootFolder"), Hex(store.fileRoot));
  EXPECT_EQ(Saved("Previous", "DoCopyItems"), "False");
}

TEST_F(GeneralTest, TheRootHasOneOwner) {
  LogOn();
  // Made before clsGeneral and used until after its release. It holds only the session's objects
  // and looks clsGeneral up at each call, so one instance follows the whole life.
  GeneralRoot root{objects};
  EXPECT_TRUE(root.QuorvelFolder().IsNothing()) << "no clsGeneral yet";
  EXPECT_EQ(ErrorNumberOf([&] { root.SetQuorvelFolder(OutlookFolder(store.root)); }), err::ObjectNotSet);

  auto general = Make();
  root.SetQuorvelFolder(OutlookFolder(store.root));
  // Set through the adapter and read from clsGeneral itself, which shows that the adapter keeps no
  // copy of its own.
  EXPECT_EQ(RootOf(*general), Hex(store.root));
  EXPECT_EQ(GetMember(stores::QuorvelFolderOf(objects), "EntryID").ToString(), Hex(store.root))
      << "read by name, the same folder";
  LetMember(runtime::ObjectOf(objects.General), "SetupAs", Variant("PST-Online"));
  EXPECT_EQ(general->SetupAs(), "PST-Online");
  // The other direction: the root is set by name on clsGeneral and read back through the adapter.
  Target(runtime::ObjectOf(objects.General)).Set("QuorvelFolder", OutlookFolder(store.fileRoot));
  EXPECT_EQ(GetMember(root.QuorvelFolder(), "EntryID").ToString(), Hex(store.fileRoot));

  EXPECT_EQ(ErrorNumberOf([&] { root.SetQuorvelFolder(Variant("not a folder")); }), err::TypeMismatch);
  EXPECT_EQ(RootOf(*general), Hex(store.fileRoot)) << "a refused root changes nothing";
  // Nothing is a valid root and clears it, unlike the text refused above.
  root.SetQuorvelFolder(Variant::Nothing());
  EXPECT_TRUE(root.QuorvelFolder().IsNothing());

  // The local variable still keeps clsGeneral alive. The root reads as Nothing because the
  // session's objects no longer hold it, not because the object is gone.
  ReleaseGeneral(objects);
  EXPECT_TRUE(root.QuorvelFolder().IsNothing());
}

TEST_F(GeneralTest, TheActiveInspectorAndItsItemChangeTogether) {
  LogOn();
  auto general = Make();
  // Saved first, because only a stored item has an EntryID; with a new item the ID checks below
  // would compare empty texts.
  Variant item = SavedItem(store.System("Contacts"), "Window", "IPM.Contact");
  Variant inspector = GetMember(item, "GetInspector");
  general->SetActiveInspector(inspector);
  EXPECT_EQ(GetMember(general->AssociatedItem(), "EntryID").ToString(), GetMember(item, "EntryID").ToString());
  EXPECT_EQ(GetMember(runtime::ObjectOf(objects.General), "ActiveInspectorID").ToString(), GetMember(item, "EntryID").ToString());
  LetMember(runtime::ObjectOf(objects.General), "CommandBarOpenItem", Variant("X"));
  EXPECT_EQ(general->CommandBarOpenItem, "X");

  general->SetActiveInspector(Variant::Nothing());
  // The item and its ID are cleared along with the inspector, so neither can point to a window
  // that is no longer the active one.
  EXPECT_TRUE(general->AssociatedItem().IsNothing());
  EXPECT_EQ(general->ActiveInspectorID(), "");
}

TEST_F(GeneralTest, ThePickedFolderBecomesTheRoot) {
  LogOn();
  auto general = Make();
  CallMember(DefaultFolder(6), "Display");
  const std::string path = GetMember(OutlookFolder(store.fileRoot), "FolderPath").ToString();
  // The answer is prepared before the call, since the folder picker is modal and the call does not
  // return until it is answered.
  env.User().ExpectFolderPicker("Select Folder").ChooseFolder(path);
  Variant picked = CallMember(runtime::ObjectOf(objects.General), "GetQuorvelFolder");
  EXPECT_EQ(GetMember(picked, "EntryID").ToString(), Hex(store.fileRoot));
  EXPECT_EQ(RootOf(*general), Hex(store.fileRoot));
  EXPECT_EQ(general->StoreID(), StoreHex(store.fileRoot));

  env.User().ExpectFolderPicker().Cancel();
  EXPECT_TRUE(general->GetQuorvelFolder().IsNothing());
  // Cancelling does not keep the earlier root: it is replaced by Nothing, while the StoreID stays.
  // Code that reads both must not take a StoreID as proof of a root.
  EXPECT_EQ(RootOf(*general), "Nothing") << "a cancelled picker leaves no root";
  EXPECT_EQ(general->StoreID(), StoreHex(store.fileRoot)) << "the StoreID of the last folder picked";
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(GeneralTest, LoadVBFormIsHandedOnWithItsArgumentsByReference) {
  LogOn();
  auto general = Make();
  // Kept in a named Args, because the call writes its by-reference results back into positions 3
  // and 4, which are read afterwards.
  Args args{Variant::Nothing(), Variant(ObjectPtr(runtime::test::FakeWrapper::Make("clsContactItem"))),
            Variant("frmSearch"), Variant("Companies"), Variant("button")};
  EXPECT_FALSE(Target(runtime::ObjectOf(objects.General)).Call("LoadVBForm", args).ToBool());
  EXPECT_EQ(searchWindows.asked, (std::vector<std::string>{"clsContactItem|frmSearch|Companies|button"}));
  EXPECT_EQ(args[3].ToString(), "Contacts");
  EXPECT_EQ(args[4].ToString(), "changed");
}

TEST_F(GeneralTest, TheItemProceduresAnswerByName) {
  LogOn();
  auto general = Make();
  // DisplayItem finds its folder by alias in the folder set, so without this entry the call at the
  // end would fail on the alias and not on the field.
  folderSet.Put("Contacts", OutlookFolder(store.System("Contacts")));
  Variant item = SavedItem(store.System("Contacts"), "Ann", "IPM.Contact");
  Object& byName = Target(runtime::ObjectOf(objects.General));
  Args one{item};
  EXPECT_TRUE(byName.Call("ItemExists", one).ToBool());
  Args none{Variant::Nothing()};
  EXPECT_FALSE(byName.Call("ItemExists", none).ToBool());
  // Holds Nothing; both name procedures answer it with empty text instead of raising.
  Args unsaved{Variant::Nothing()};
  EXPECT_EQ(byName.Call("MessageAuthor", unsaved).ToString(), "");
  EXPECT_EQ(byName.Call("CurrentUserName", unsaved).ToString(), "");
  Args noArgs;
  EXPECT_EQ(byName.Call("WindowsTempPath", noArgs).ToString(), env.TempDir().string() + "/");
  Args wrapperOnly{Variant(ObjectPtr(runtime::test::FakeWrapper::Make("clsDocumentItem")))};
  EXPECT_FALSE(byName.Call("SearchFormItemOpen", wrapperOnly).ToBool());
  EXPECT_TRUE(boxes.shown.empty());

  // The field text tries to close its own bracket. Pasted in unchecked it would give [FileAs] =
  // 'x' OR [Subject] = 'Ann', a second condition; instead one box reports the failure and no
  // window opens.
  Args display{Variant("Contacts"), Variant("FileAs] = 'x' OR [Subject"), Variant("Ann")};
  byName.Call("DisplayItem", display);
  ASSERT_EQ(boxes.shown.size(), 1u);
  // rfind from position 0 equal to 0 means that the prompt starts with this text.
  EXPECT_EQ(boxes.shown[0].prompt.rfind("DisplayItem - ", 0), 0u) << boxes.shown[0].prompt;
  EXPECT_EQ(client->InspectorList()->Count(), 0);
}

}  // namespace
}  // namespace qv::shell
