// The views of the system's folders: saved to view files (new files first,
// old ones only then), restored onto the folders of the set, and the
// product's named view made each folder's default.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "addin/folders/client_folder_views.h"
#include "addin/folders/folder_model.h"
#include "addin/folders/folder_views.h"
#include "addin/folders/test_support/folder_model_fixture.h"
#include "addin/parameters/client_object.h"
#include "addin/parameters/test_support/parameter_test_support.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/stores/root_test.h"
#include "addin/stores/store_folders.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/mapi/entryid.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/proptags.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/views.h"
#include "platform/windows/file_system.h"

namespace qv::folders::test {
namespace {

namespace fs = std::filesystem;
using FS = win::FileSystem;

// The walk of a folder set: the entries the test gives, whatever the root.
class ViewsWalkFake : public SystemFolderWalk {
 public:
  // Returned in the order given. An alias here need not be the name of its folder, which lets a
  // test pair a real folder with an alias that must be refused.
  std::vector<SystemFolderEntry> entries;
  // One root is kept for each walk, so the size tells whether the walk ran and how often.
  std::vector<Variant> roots;
  std::vector<SystemFolderEntry> OutlookFoldersHierarchy(const Variant& rootFolder) override {
    roots.push_back(rootFolder);
    return entries;
  }
};

// Saving finds its folders through the fake walk, while restoring finds them through the folder
// set in the model. A test of saving therefore fills the walk, a test of restoring registers
// folder classes, and a test of both does both.
class FolderViewsTest : public FolderModelTest {
 protected:
  // The fixture's members, with the views under test among them, are already constructed when this
  // runs; the logon and the client object come after the base has set itself up.
  void SetUp() override {
    FolderModelTest::SetUp();
    LogOn();
    objects.ClientObject = Variant(ObjectPtr(runtime::test::FakeObject::Make("ClientObject")));
  }
  Variant Folder(const std::string& name) { return OutlookFolder(store.System(name)); }
  // A custom view on the folder, saved with its definition.
  void AddView(const std::string& folder, const std::string& name, std::int32_t type, std::int32_t saveOption,
               const std::string& xml) {
    // Add takes the name, type and save option; the definition is set on the view it returns, and
    // Save comes last so that it includes the definition.
    Variant view = CallMember(GetMember(Folder(folder), "Views"), "Add",
                              {Variant(name), Variant::Long(type), Variant::Long(saveOption)});
    LetMember(view, "XML", Variant(xml));
    CallMember(view, "Save");
  }
  // The folder's view of that name, or Nothing.
  Variant ViewOf(const std::string& folder, const std::string& name) {
    for (const Variant& view : GetMember(Folder(folder), "Views").AsObject()->Enumerate()) {
      if (GetMember(view, "Name").ToString() == name) return view;
    }
    // Nothing instead of a failure lets the caller assert that the view is missing or present.
    return Variant::Nothing();
  }
  // Uses each name both as the alias and as the system folder to look up, so the file names in the
  // expectations start with the folder's name.
  void Walks(const std::vector<std::string>& names) {
    for (const auto& name : names) walk.entries.push_back({name, Folder(name)});
  }
  // Puts a folder into the set under the alias, identified by its own entry id and its store's,
  // both as hex text. Restoring matches the alias in a file's name against this set.
  FolderClassPtr Register(const std::string& alias, const mapi::FolderPtr& folder) {
    FolderClassPtr cls = model.NewFolderClass();
    cls->SetFolderAlias(alias);
    cls->SetFolderID(mapi::ToHex(folder->EntryId()));
    cls->SetStoreID(mapi::ToHex(folder->GetStore()->EntryId()));
    return model.Folders().add(cls, alias);
  }
  // Saved files land here, below the program folder, whatever path a test passes to SaveViews2XML.
  fs::path ViewsDir() const { return env.ProgramFolder() / "Views"; }
  std::string ViewFile(const std::string& name) const { return FS::ReadAllText((ViewsDir() / name).string()); }
  // The directory is created first, because it does not exist before something has been saved.
  void PutViewFile(const std::string& name, const std::string& text) const {
    fs::create_directories(ViewsDir());
    FS::WriteText((ViewsDir() / name).string(), text);
  }
  // Bare file names, sorted without regard to case: "notes.txt" comes before
  // "Tasks_Save_0_View_Open.XML". The expected lists follow that order.
  std::vector<std::string> ViewFiles() const { return FS::ListFiles(ViewsDir().string(), "*"); }
  std::string LastBox() const { return boxes.shown.empty() ? std::string("<none>") : boxes.shown.back().prompt; }
  Variant Root() { return OutlookFolder(store.root); }

  // Members are constructed in the order declared, and that order matters: the root search takes
  // parts of the store folders, the neighbours take the members above them, and the views take the
  // neighbours.
  FolderModel model{tracer, objects, boxes, prefix, conversions, neighbours};
  stores::StoreFolders storeFolders{context, classes};
  stores::RootSearch rootSearch{context, storeFolders.conversion, storeFolders};
  runtime::test::FakeTranslator translator;
  runtime::test::FakeStatusWindow status;
  ViewsWalkFake walk;
  FolderViewsNeighbours viewNeighbours{model,  objects,    boxes,  translator, status, walk, rootSearch,
                                       storeFolders.cached, classes};
  FolderViews views{viewNeighbours};
};

// Four views are added but three are saved: "Cards" is a card view and gets no file. Companies is
// walked without a view added to it and leaves no file either.
TEST_F(FolderViewsTest, SavesEveryCustomTableViewOfEachFolderAndCountsTheViews) {
  AddView("Tasks", "Open/Closed", outlook::olTableView, 1, "<view>tasks open</view>");
  AddView("Tasks", "Cards", outlook::olCardView, 0, "<view>cards</view>");
  AddView("Contacts", "Active\\Old", outlook::olTableView, 0, "<view>caf\xC3\xA9</view>");
  AddView("Contacts", "Mine", outlook::olTableView, 2, "<view>mine</view>");
  Walks({"Tasks", "Contacts", "Companies"});

  // The path in the second argument is not used; the files are looked for in the views folder
  // below.
  EXPECT_EQ(views.SaveViews2XML(Root(), "/somewhere/else"), 3);

  EXPECT_EQ(ViewFiles(), (std::vector<std::string>{"Contacts_Save_0_View_Active_bs_Old.XML",
                                                   "Contacts_Save_2_View_Mine.XML",
                                                   "Tasks_Save_1_View_Open_fs_Closed.XML"}));
  EXPECT_EQ(ViewFile("Tasks_Save_1_View_Open_fs_Closed.XML"), "<view>tasks open</view>");
  // Written as ANSI text, read back the same way.
  EXPECT_EQ(FS::ReadAllBytes((ViewsDir() / "Contacts_Save_0_View_Active_bs_Old.XML").string()),
            "<view>caf\xE9</view>");
  // Three views of three folders; the message counts the files written.
  EXPECT_EQ(LastBox(), "{3} views saved to the {" + ViewsDir().string() + "} folder.");
  EXPECT_EQ(boxes.shown.back().buttons, 64);
  EXPECT_EQ(walk.roots.size(), 1u);
  // The status window must be gone once the saving is over, though its caption shows that it was
  // used.
  EXPECT_FALSE(status.loaded);
  EXPECT_EQ(status.caption, "Quorvel Views");
}

// Contacts is walked and has no view of its own now, so its old file goes, even with the extension
// in lower case. The Tasks file is written anew, and "notes.txt" stays because its name is not
// that of a view file.
TEST_F(FolderViewsTest, AViewThatIsGoneLosesItsFileAndOtherFilesStay) {
  AddView("Tasks", "Open", outlook::olTableView, 0, "<view>new</view>");
  Walks({"Tasks", "Contacts"});
  PutViewFile("Contacts_Save_0_View_Old.xml", "<view>old</view>");
  PutViewFile("Tasks_Save_0_View_Open.XML", "<view>earlier</view>");
  PutViewFile("notes.txt", "keep me");

  views.SaveViews2XML(Root());

  EXPECT_EQ(ViewFiles(), (std::vector<std::string>{"notes.txt", "Tasks_Save_0_View_Open.XML"}));
  EXPECT_EQ(ViewFile("Tasks_Save_0_View_Open.XML"), "<view>new</view>");
}

// New files are written before old ones are deleted, folder by folder. A failed write in Tasks
// must hold back the deletion of "Gone" there, while Contacts loses its own "Gone" as usual.
TEST_F(FolderViewsTest, AFileThatCannotBeWrittenKeepsTheOldFilesOfItsFolder) {
  AddView("Tasks", "Open", outlook::olTableView, 0, "<view>new open</view>");
  AddView("Contacts", "Phones", outlook::olTableView, 0, "<view>new phones</view>");
  Walks({"Tasks", "Contacts"});
  PutViewFile("Tasks_Save_0_View_Open.XML", "<view>earlier open</view>");
  PutViewFile("Tasks_Save_0_View_Gone.XML", "<view>gone</view>");
  PutViewFile("Contacts_Save_0_View_Gone.XML", "<view>gone</view>");
  // Without write permission the existing file cannot be replaced, which makes the saving of the
  // Tasks view fail.
  fs::permissions(ViewsDir() / "Tasks_Save_0_View_Open.XML", fs::perms::owner_read);

  // Of the two views only "Phones" reaches its file, so the count is 1; the failure does not stop
  // the walk or raise an error to the caller.
  EXPECT_EQ(views.SaveViews2XML(Root()), 1);
  fs::permissions(ViewsDir() / "Tasks_Save_0_View_Open.XML", fs::perms::owner_all);

  // The earlier file was not deleted before the write that failed, and the
  // folder's other file stays with it; the other folder is saved in full.
  EXPECT_EQ(ViewFile("Tasks_Save_0_View_Open.XML"), "<view>earlier open</view>");
  EXPECT_EQ(ViewFiles(), (std::vector<std::string>{"Contacts_Save_0_View_Phones.XML", "Tasks_Save_0_View_Gone.XML",
                                                   "Tasks_Save_0_View_Open.XML"}));
  EXPECT_EQ(LastBox(), "{1} views saved to the {" + ViewsDir().string() + "} folder.");
}

TEST_F(FolderViewsTest, AnAliasThatWouldLeaveTheViewsFolderIsRefusedAndNothingIsWrittenOutside) {
  AddView("Tasks", "Open", outlook::olTableView, 0, "<view>escape</view>");
  // Added directly, since Walks would look for a system folder of this name.
  walk.entries.push_back({"..\\..\\escaped", Folder("Tasks")});

  EXPECT_EQ(views.SaveViews2XML(Root()), 0);

  // Two boxes at least: the refusal comes first, and the closing count is still shown after it.
  ASSERT_GE(boxes.shown.size(), 2u);
  EXPECT_NE(boxes.shown[0].prompt.find("cannot be saved"), std::string::npos) << boxes.shown[0].prompt;
  EXPECT_NE(boxes.shown[0].prompt.find("..\\..\\escaped"), std::string::npos);
  EXPECT_EQ(boxes.shown[0].buttons, 48);
  EXPECT_TRUE(ViewFiles().empty());
  // Searches the whole test directory, not just the views folder, as a file that escaped would lie
  // above it.
  for (const auto& entry : fs::recursive_directory_iterator(env.Root()))
    EXPECT_EQ(entry.path().filename().string().find("escaped"), std::string::npos) << entry.path();
  EXPECT_EQ(LastBox(), "{0} views saved to the {" + ViewsDir().string() + "} folder.");
}

// With Nothing as the root the saving ends before the walk: no box is shown and the views folder
// is not even created.
TEST_F(FolderViewsTest, WithoutARootNothingIsSaved) {
  AddView("Tasks", "Open", outlook::olTableView, 0, "<view/>");
  Walks({"Tasks"});
  EXPECT_EQ(views.SaveViews2XML(Variant::Nothing()), 0);
  EXPECT_TRUE(walk.roots.empty());
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_FALSE(fs::exists(ViewsDir()));
}

TEST_F(FolderViewsTest, RestoresTheViewsOfTheFilesOntoTheFoldersOfTheSet) {
  Register("Tasks", store.System("Tasks"));
  PutViewFile("Tasks_Save_1_View_Open_fs_Closed.XML", "<view>open closed</view>");
  PutViewFile("A_Save_0_View_B_View_C.XML", "<view>three parts</view>");
  PutViewFile("Nowhere_Save_0_View_X.XML", "<view>no folder</view>");
  PutViewFile("notes.txt", "not a view");

  // Four files are processed and one view is updated. "A_Save_0_View_B_View_C.XML" cannot be
  // split, "Nowhere" is no alias of the set, and "notes.txt" is no view file, yet all three count
  // as processed.
  EXPECT_EQ(views.RestoreViewsFromXML(ViewsDir().string()), 1);

  Variant view = ViewOf("Tasks", "Open/Closed");
  ASSERT_TRUE(view.IsObject() && !view.IsNothing());
  EXPECT_EQ(GetMember(view, "SaveOption").ToLong(), 1);
  // The file name carries no view type; a restored view is created as a table view, the one type
  // that saving writes.
  EXPECT_EQ(GetMember(view, "ViewType").ToLong(), outlook::olTableView);
  EXPECT_EQ(GetMember(view, "XML").ToString(), "<view>open closed</view>");
  EXPECT_EQ(LastBox(), "{4} views processed, {1} views updated.");
  EXPECT_FALSE(status.loaded);
}

// The same file is restored twice. Without the flag the view keeps its definition and the box
// reports 1 processed and 0 updated; with it the definition comes from the file and 1 is returned.
TEST_F(FolderViewsTest, AnExistingViewIsReplacedOnlyWhenAskedTo) {
  Register("Tasks", store.System("Tasks"));
  AddView("Tasks", "Open", outlook::olTableView, 0, "<view>mine</view>");
  PutViewFile("Tasks_Save_0_View_Open.XML", "<view>from file</view>");

  EXPECT_EQ(views.RestoreViewsFromXML(ViewsDir().string(), false), 0);
  EXPECT_EQ(GetMember(ViewOf("Tasks", "Open"), "XML").ToString(), "<view>mine</view>");
  EXPECT_EQ(LastBox(), "{1} views processed, {0} views updated.");

  EXPECT_EQ(views.RestoreViewsFromXML(ViewsDir().string(), true), 1);
  EXPECT_EQ(GetMember(ViewOf("Tasks", "Open"), "XML").ToString(), "<view>from file</view>");
}

// A path that does not exist is not an error: the result is 0 and not even the closing count is
// shown.
TEST_F(FolderViewsTest, AMissingFolderRestoresNothingAndSaysNothing) {
  EXPECT_EQ(views.RestoreViewsFromXML((env.Root() / "no such folder").string(), true), 0);
  EXPECT_TRUE(boxes.shown.empty());
}

// The named view "Quorvel" of a folder, as the client keeps it.
mapi::MessagePtr AddNamedView(mapi::Folder& folder, const std::string& subject) {
  mapi::MessagePtr m = folder.CreateMessage(true);
  m->Set(mapi::tags::PR_MESSAGE_CLASS, mapi::PropValue::String(outlook::kNamedViewClass));
  m->Set(mapi::tags::PR_SUBJECT, mapi::PropValue::String(subject));
  // Saved before it is returned, because callers compare its entry id, which in MAPI a new message
  // may not have until it is saved.
  m->SaveChanges(true);
  return m;
}

// An empty optional means the property was never set on the folder, which the tests must tell
// apart from a default view that is another one.
std::optional<mapi::Bytes> DefaultViewOf(const mapi::Folder& folder) {
  auto v = folder.Get(static_cast<mapi::PropTag>(kDefaultViewEntryIdTag));
  if (!v) return std::nullopt;
  return v->Bin();
}

// Tasks holds three named views: "Other", then two with the product's name. The first of those two
// must win, so neither the first view in the folder nor the last match will do.
TEST_F(FolderViewsTest, TheNamedViewBecomesTheDefaultViewOfEachFolderUnderTheRoot) {
  mapi::FolderPtr tasks = store.System("Tasks");
  mapi::FolderPtr contacts = store.System("Contacts");
  AddNamedView(*tasks, "Other");
  mapi::MessagePtr named = AddNamedView(*tasks, kProductViewName);
  AddNamedView(*tasks, kProductViewName);

  views.SetupDefaultViews(Root());

  ASSERT_TRUE(DefaultViewOf(*tasks).has_value());
  EXPECT_EQ(mapi::ToHex(*DefaultViewOf(*tasks)), mapi::ToHex(named->EntryId()));
  EXPECT_EQ(GetMember(GetMember(Folder("Tasks"), "CurrentView"), "Name").ToString(), kProductViewName)
      << "the folder opens on it";
  // Contacts has no view of the product's name, so it gets no default view.
  EXPECT_FALSE(DefaultViewOf(*contacts).has_value());
  // The resolve method does not depend on the view: it is set on the system folders that have no
  // named view as well.
  for (const auto& folder : store.systemFolders) {
    auto method = folder->Get(static_cast<mapi::PropTag>(kResolveMethodTag));
    ASSERT_TRUE(method.has_value()) << folder->Name();
    EXPECT_EQ(method->Int(), kLastWriterWins) << folder->Name();
  }
}

// Only Tasks is registered. Contacts lies under the same root but is not in the set, so it must
// stay without a resolve method.
TEST_F(FolderViewsTest, WithoutARootTheFoldersOfTheSetAreTreated) {
  mapi::FolderPtr tasks = store.System("Tasks");
  mapi::MessagePtr named = AddNamedView(*tasks, kProductViewName);
  Register("Tasks", tasks);

  views.SetupDefaultViews();

  ASSERT_TRUE(DefaultViewOf(*tasks).has_value());
  EXPECT_EQ(mapi::ToHex(*DefaultViewOf(*tasks)), mapi::ToHex(named->EntryId()));
  EXPECT_FALSE(store.System("Contacts")->Get(static_cast<mapi::PropTag>(kResolveMethodTag)).has_value());
}

// The named view lies in Contacts, which is not in the set. It can become the default only if the
// setup after the restore runs from the current root, "QuorvelFolder", and not from the folders of
// the set.
TEST_F(FolderViewsTest, ARestoreThatUpdatesAViewSetsTheDefaultViewsUnderTheCurrentRoot) {
  general->With("QuorvelFolder", Root());
  Register("Tasks", store.System("Tasks"));
  mapi::MessagePtr named = AddNamedView(*store.System("Contacts"), kProductViewName);

  PutViewFile("Tasks_Save_0_View_Open.XML", "<view/>");
  views.RestoreViewsFromXML(ViewsDir().string());
  ASSERT_TRUE(DefaultViewOf(*store.System("Contacts")).has_value());
  EXPECT_EQ(mapi::ToHex(*DefaultViewOf(*store.System("Contacts"))), mapi::ToHex(named->EntryId()));
}

// The file's alias matches no folder, so nothing is updated and the setup of default views is not
// run, although the root and a fitting named view are there.
TEST_F(FolderViewsTest, ARestoreThatUpdatesNothingLeavesTheDefaultViews) {
  general->With("QuorvelFolder", Root());
  AddNamedView(*store.System("Contacts"), kProductViewName);
  PutViewFile("Nowhere_Save_0_View_Open.XML", "<view/>");
  views.RestoreViewsFromXML(ViewsDir().string());
  EXPECT_FALSE(DefaultViewOf(*store.System("Contacts")).has_value());
}

// Tasks is put in the walk for saving and in the set for restoring and for the setup, which is
// called here without a root.
TEST_F(FolderViewsTest, ScriptsReachTheViewsThroughClientObjectWhileTheSessionLives) {
  parameters::test::SessionParts parts;
  auto family = std::make_unique<ClientFolderViews>(views);
  parameters::test::HandMembers(parts.client, *family);
  Variant client(ObjectPtr(ClientObject::Create(parts.client)));
  AddView("Tasks", "Open", outlook::olTableView, 0, "<view>open</view>");
  Walks({"Tasks"});
  Register("Tasks", store.System("Tasks"));

  // A script gets Empty back, not the number of views that the C++ method returns.
  EXPECT_TRUE(CallMember(client, "SaveViews2XML", {Root(), Variant("ignored")}).IsEmpty());
  EXPECT_EQ(ViewFiles(), std::vector<std::string>{"Tasks_Save_0_View_Open.XML"});

  PutViewFile("Tasks_Save_0_View_Open.XML", "<view>changed</view>");
  // Left out, the overwrite flag counts as false, so the existing view keeps its definition; the
  // call with true replaces it.
  EXPECT_TRUE(CallMember(client, "RestoreViewsFromXML", {Variant(ViewsDir().string())}).IsEmpty());
  EXPECT_EQ(GetMember(ViewOf("Tasks", "Open"), "XML").ToString(), "<view>open</view>") << "not overwritten";
  CallMember(client, "RestoreViewsFromXML", {Variant(ViewsDir().string()), Variant(true)});
  EXPECT_EQ(GetMember(ViewOf("Tasks", "Open"), "XML").ToString(), "<view>changed</view>");

  mapi::MessagePtr named = AddNamedView(*store.System("Tasks"), kProductViewName);
  CallMember(client, "SetupDefaultViews");
  ASSERT_TRUE(DefaultViewOf(*store.System("Tasks")).has_value());
  EXPECT_EQ(mapi::ToHex(*DefaultViewOf(*store.System("Tasks"))), mapi::ToHex(named->EntryId()));

  // The session's client ends before the family of members is destroyed. The script's own
  // reference to the client object outlives both, and a call through it must raise an error
  // instead of reaching the destroyed family.
  parts.client.End();
  family.reset();
  EXPECT_EQ(ErrorNumberOf([&] { CallMember(client, "SetupDefaultViews"); }), err::ObjectNotSet)
      << "the members leave with it";
}

}  // namespace
}  // namespace qv::folders::test
