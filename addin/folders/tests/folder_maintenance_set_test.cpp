// Views and language renaming over the folder set the program ships: the
// real tree with its association folders, loaded by the folder-set loader.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "addin/folders/folder_cache_read.h"
#include "addin/folders/folder_set_load.h"
#include "addin/folders/folder_views.h"
#include "addin/folders/folder_views_walk.h"
#include "addin/folders/language_folders.h"
#include "addin/folders/test_support/default_folder_set.h"
#include "addin/folders/tests/folder_table_fixture.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/object.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/propvalue.h"
#include "platform/outlook/views.h"
#include "platform/windows/file_system.h"

namespace qv::folders::test {
namespace {

// Runs the folder loader, the language renaming and the view files against the program's default
// folder set. SetUp takes a copy of stores that already hold the set, lets FolderSetLoader walk it
// and adds one class per folder to the model. The tests then check the loaded association classes,
// rename the folders into German, and save views to XML files and restore them. All of them work
// on the same model, root folder and translator, and the stub here fixes the session's language to
// Deutsch.
class ShippedLanguageName : public SessionLanguageName {
 public:
  std::string LanguageName() override { return "Deutsch"; }
};

using ShippedCancel = NeverCancelled;

class ShippedSetTest : public FolderTableTest {
 protected:
  void SetUp() override {
    // The stores with the set made are a copy of the ones made for the
    // program's first test of this kind.
    auto made = folders::test::CopyOfStoresWithDefaultSet(folders::test::SetPlace::PublicFolders, "Shipped");
    // The store is handed over before the base SetUp runs, while the rest of made stays in use
    // until the set is moved out further down.
    laidStores = std::move(made.store);
    FolderTableTest::SetUp();
    // The directory answers only while the session has its ClientObject.
    objects.ClientObject = Variant(ObjectPtr(runtime::test::FakeObject::Make("ClientObject")));
    // Must come before made.set is moved away on the next line, since it is given the whole of
    // made.
    folders::test::UseDefaultSetIn(*client, made);
    set = std::move(made.set);
    root = OutlookFolder(set.root);
    general->With("QuorvelFolder", root);
    // One store id serves every class, as the whole set lies in the store of its root folder.
    const std::string storeId = mapi::ToHex(set.root->GetStore()->EntryId());
    for (const FolderWalkEntry& entry : loader.LoadQuorvelFolders().entries) {
      // Each class is built from the folder's location message and keyed by the alias the walk
      // found, so the tests can fetch it by that alias.
      model.Folders().add(loader.ClassFromLocationMessage(entry.message, entry.alias, entry.folder, storeId),
                          entry.alias);
    }
  }
  // An empty path means the root of the set. A path without a folder gives nullopt, so the
  // caller's check fails instead of a null folder being read.
  std::optional<mapi::PropValue> PropOf(const std::string& path, std::int32_t tag) {
    mapi::FolderPtr folder = path.empty() ? set.root : set.Folder(path);
    if (!folder) return std::nullopt;
    return folder->Get(static_cast<mapi::PropTag>(tag));
  }

  // The order of these members matters: the reader takes these neighbours, the loader takes the
  // reader, and members are initialised in the order they are declared.
  DefinitionStoreNeighbours loadNeighbours{tracer,     objects,      boxes,  translator, status,
                                           StoreSessionTest::neighbours, rootSearch, storeFolders, fields, rights};
  FolderCacheReader reader{model, tables, loadNeighbours, loadSession};
  FolderSetLoader loader{model, tables, reader, loadNeighbours, loadSession};
  MadeFolderSet set;
  Variant root;
};

TEST_F(ShippedSetTest, TheSetLoadsWithItsAssociationFolders) {
  FolderClassPtr association = model.Folders().Item("Associations Contacts to Companies");
  ASSERT_TRUE(association);
  // The two aliases come in the order of the folder's name: Contacts before "to", Companies after
  // it.
  EXPECT_EQ(association->Associations, (std::vector<std::string>{"Contacts", "Companies"}));
  ASSERT_TRUE(model.Folders().Item("Users"));
}

TEST_F(ShippedSetTest, RenamesTheShippedFoldersIntoGerman) {
  std::map<std::string, std::string> words{
      {"Companies", "Firmen"}, {"Contacts", "Kontakte"}, {"Opportunities", "Chancen"}, {"Users", "Benutzer"}};
  // A word without an entry comes back unchanged, which is why Tasks, Associations and
  // System\Forms are expected under their old names.
  translator.translate = [&](const std::string& text) {
    auto it = words.find(text);
    return it == words.end() ? text : it->second;
  };
  ShippedLanguageName language;
  ShippedCancel cancel;
  LanguageFoldersNeighbours n{model, objects, boxes, translator, status, cancel, language};
  LanguageFolders renamer{n};

  EXPECT_TRUE(renamer.RenameLanguageFolders(false));

  // Association folders are renamed piece by piece: Contacts to Companies becomes Kontakte zu
  // Firmen. The translator has no entry for "to", so "zu" does not come from the word list.
  for (const char* path : {"Firmen", "Kontakte", "Chancen", "System\\Benutzer", "Associations\\Kontakte zu Firmen",
                           "Associations\\Firmen zu Firmen", "Associations\\Kontakte zu Kontakte",
                           "Associations\\Kontakte zu Chancen", "Associations\\Firmen zu Chancen", "Tasks",
                           "Associations", "System\\Forms"}) {
    EXPECT_TRUE(set.Folder(path)) << path;
  }
  EXPECT_TRUE(model.Folders().Item("Associations Contacts to Companies")) << "aliases stay";
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ShippedSetTest, ViewsOfTheShippedFoldersGoToFilesAndBack) {
  LoaderFolderWalk walk{loader};
  FolderViewsNeighbours n{model, objects, boxes, translator, status, walk, rootSearch, storeFolders.cached, classes};
  FolderViews views{n};
  Variant association = OutlookFolder(set.Folder("Associations\\Contacts to Companies"));
  // The slash in the view's name cannot stand in a file name and is written as _fs_. The last
  // argument is the save option, which returns as Save_1 in the file name and is checked again
  // after the restore.
  Variant view = CallMember(GetMember(association, "Views"), "Add",
                            {Variant("Open/Closed"), Variant::Long(kTableViewType), Variant::Long(1)});
  LetMember(view, "XML", Variant("<view>links</view>"));
  CallMember(view, "Save");

  // The item folders ship two saved views each, which go to files too.
  std::vector<std::string> files{"Associations Contacts to Companies_Save_1_View_Open_fs_Closed.XML"};
  for (const char* alias :
       {"Appointments", "Companies", "Contacts", "Documents", "E-Mail", "Journals", "Notes", "Opportunities", "Tasks"}) {
    // Nine folders with two views each give 18 files, and the added association view makes 19.
    files.push_back(std::string(alias) + "_Save_0_View_Quorvel.XML");
    files.push_back(std::string(alias) + "_Save_0_View_Recently Changed.XML");
  }
  // The names were collected by alias, so they are sorted to match the order of the directory
  // listing.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(views.SaveViews2XML(root), static_cast<std::int32_t>(files.size()));
  const std::string folder = (env.ProgramFolder() / "Views").string();
  // Compares the complete listing, so an unexpected extra file fails the test as much as a missing
  // one.
  EXPECT_EQ(win::FileSystem::ListFiles(folder, "*"), files);

  CallMember(view, "Delete");
  // Of the 19 files only one counts as restored, because only the deleted view is absent from its
  // folder.
  EXPECT_EQ(views.RestoreViewsFromXML(folder), 1);
  Variant back = CallMember(GetMember(association, "Views"), "Item", {Variant("Open/Closed")});
  EXPECT_EQ(GetMember(back, "XML").ToString(), "<view>links</view>");
  EXPECT_EQ(GetMember(back, "SaveOption").ToLong(), 1);
  // The restore set the default views of every folder of the set.
  for (const char* path : {"", "Companies", "Associations\\Contacts to Companies", "System\\Users"}) {
    auto method = PropOf(path, kResolveMethodTag);
    ASSERT_TRUE(method.has_value()) << path;
    EXPECT_EQ(method->Int(), kLastWriterWins) << path;
  }
}

}  // namespace
}  // namespace qv::folders::test
