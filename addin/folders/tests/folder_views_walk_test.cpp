// The views saved over the loading's own walk of a folder tree: every
// system folder under the root, the root's own views under its marker.
#include "addin/folders/folder_views_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "addin/folders/folder_cache_read.h"
#include "addin/folders/folder_set_load.h"
#include "addin/folders/folder_views.h"
#include "addin/folders/tests/folder_table_fixture.h"
#include "platform/automation/object.h"
#include "platform/windows/file_system.h"

namespace qv::folders::test {
namespace {

// Runs the saving of views over the real walk of the folder loader instead of a fake one. The
// loader reads the tree under the root, the walk hands its folders on as pairs of alias and
// folder, and the views write a file for each table view found there. The members build on one
// another in that order, from reader to loader to walk to views, so their declarations must keep
// it.
class FolderViewsWalkTest : public FolderTableTest {
 protected:
  // Puts the view's name into its definition and saves it with option 0, hence the "_Save_0_" in
  // the expected file names.
  void AddTableView(const mapi::FolderPtr& folder, const std::string& name) {
    Variant view = CallMember(GetMember(OutlookFolder(folder), "Views"), "Add",
                              {Variant(name), Variant::Long(kTableViewType), Variant::Long(0)});
    LetMember(view, "XML", Variant("<view>" + name + "</view>"));
    CallMember(view, "Save");
  }

  DefinitionStoreNeighbours loadNeighbours{tracer,     objects,      boxes,  translator, status,
                                           StoreSessionTest::neighbours, rootSearch, storeFolders, fields, rights};
  FolderCacheReader reader{model, tables, loadNeighbours, loadSession};
  FolderSetLoader loader{model, tables, reader, loadNeighbours, loadSession};
  LoaderFolderWalk walk{loader};
  FolderViewsNeighbours viewNeighbours{model, objects, boxes, translator, status, walk, rootSearch,
                                       storeFolders.cached, classes};
  FolderViews views{viewNeighbours};
};

TEST_F(FolderViewsWalkTest, TheWalkGivesTheRootUnderItsMarkerAndEverySystemFolder) {
  Variant root = UseRoot();
  std::vector<std::string> aliases;
  for (const SystemFolderEntry& entry : walk.OutlookFoldersHierarchy(root)) {
    aliases.push_back(entry.alias);
    EXPECT_TRUE(entry.folder.IsObject() && !entry.folder.IsNothing()) << entry.alias;
  }
  // At least three entries are needed for the root, Tasks and the users folder; the assertion also
  // guards front() against an empty list.
  ASSERT_GE(aliases.size(), 3u);
  // The root comes first, under its marker, as it has no system folder alias of its own.
  EXPECT_EQ(aliases.front(), kRootFolderAlias);
  EXPECT_NE(std::find(aliases.begin(), aliases.end(), "Tasks"), aliases.end());
  EXPECT_NE(std::find(aliases.begin(), aliases.end(), kUsersAlias), aliases.end());
}

TEST_F(FolderViewsWalkTest, SavesTheViewsOfTheRootAndOfTheFoldersBelowIt) {
  Variant root = UseRoot();
  AddTableView(store.root, "Everything");
  AddTableView(store.System("Tasks"), "Open");
  // Users lies two levels down, below System, so its file shows that the walk goes deeper than the
  // root's direct subfolders.
  AddTableView(store.System("System")->FindSubfolder("Users"), "Active");

  EXPECT_EQ(views.SaveViews2XML(root), 3);

  // The root's file carries "IPM.Note.Quorvel" as its alias; the dots in it are allowed in a file
  // name.
  EXPECT_EQ(win::FileSystem::ListFiles((env.ProgramFolder() / "Views").string(), "*"),
            (std::vector<std::string>{"IPM.Note.Quorvel_Save_0_View_Everything.XML", "Tasks_Save_0_View_Open.XML",
                                      "Users_Save_0_View_Active.XML"}));
}

}  // namespace
}  // namespace qv::folders::test
