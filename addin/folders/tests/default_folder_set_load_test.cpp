// The start-up load over the shipped default folder set: the walk finds
// every folder by its folder-location message, in tree order, and the
// classes it builds say what the shipped definitions say.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "addin/folders/folder_cache_read.h"
#include "addin/folders/folder_set_load.h"
#include "addin/folders/test_support/default_folder_set.h"
#include "addin/folders/tests/folder_table_fixture.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/store.h"

namespace qv::folders::test {
namespace {

// The shipped folder-location messages in walk order: a folder before its subfolders.
std::vector<const outlook::TreeMessage*> ShippedInWalkOrder(const outlook::FolderTree& tree) {
  std::vector<const outlook::TreeMessage*> out;
  // Held in a std::function so that the lambda can call itself through the captured name.
  std::function<void(const outlook::TreeFolder&)> walk = [&](const outlook::TreeFolder& f) {
    for (const auto& m : f.messages) {
      // The pointers lead into the tree, which has to outlive the result and stay unchanged.
      if (m.messageClass == "IPM.Quorvel.FolderLocation") out.push_back(&m);
    }
    for (const auto& sub : f.folders) walk(sub);
  };
  // Walks the first top folder only; at() throws when the tree has none.
  walk(tree.folders.at(0));
  return out;
}

// Gives a list field without its empty items, so a field stored as one empty text compares equal
// to the empty list of a class. The message has to carry the field.
std::vector<std::string> ShippedList(const outlook::TreeMessage& m, const std::string& name) {
  std::vector<std::string> out;
  for (const auto& item : m.Field(name)->items) {
    if (!item.empty()) out.push_back(item);
  }
  return out;
}

// Prepares the stores and the settings but leaves the load itself to the test, which can then
// check its return value, the boxes shown and the cancel flag.
class DefaultSetLoadTest : public FolderTableTest {
 protected:
  void SetUp() override {
    // The stores with the set made are a copy of the ones made for the
    // program's first test of this kind.
    auto made = folders::test::CopyOfStoresWithDefaultSet(folders::test::SetPlace::MailboxTop);
    // The base SetUp comes after laidStores is filled, and the set leaves made only after
    // UseDefaultSetIn has used it.
    laidStores = std::move(made.store);
    FolderTableTest::SetUp();
    folders::test::UseDefaultSetIn(*client, made);
    set = std::move(made.set);
    general->With("QuorvelFolder", OutlookFolder(set.root));
    // Goes with the place chosen above, the top of the mailbox.
    general->With("SetupAs", Variant("Mailbox-Online"));
    status.loaded = true;
  }

  MadeFolderSet set;
  DefinitionStoreNeighbours loadNeighbours{tracer,     objects,      boxes,  translator, status, StoreSessionTest::neighbours,
                                           rootSearch, storeFolders, fields, rights};
  FolderCacheReader reader{model, tables, loadNeighbours, loadSession};
  FolderSetLoader loader{model, tables, reader, loadNeighbours, loadSession};
};

// The tree the set was made from serves as the yardstick: aliases, definition members and link
// targets are each compared with the shipped messages and not with values written out here.
TEST_F(DefaultSetLoadTest, TheWalkLoadsEveryShippedFolderWithItsDefinition) {
  ASSERT_TRUE(loader.GetQuorvelFolders());
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().prompt;
  EXPECT_FALSE(loadSession.cancel);

  std::vector<const outlook::TreeMessage*> shipped = ShippedInWalkOrder(set.tree);
  std::vector<std::string> expected;
  for (const auto* m : shipped) expected.push_back(m->subject);
  // Comparing whole lists catches a missing folder, an extra one and one out of place.
  EXPECT_EQ(Aliases(model.Folders()), expected);

  std::vector<std::string> links;
  for (const auto* m : shipped) {
    SCOPED_TRACE(m->subject);
    FolderClassPtr cls = model.Folders().Item(m->subject);
    // Ends the test on an unknown alias, since the lines below go through the pointer.
    ASSERT_TRUE(cls);
    EXPECT_EQ(cls->Associations, ShippedList(*m, "Associations"));
    EXPECT_EQ(cls->DefaultToolBarItems, ShippedList(*m, "DefaultToolBarItems"));
    EXPECT_EQ(cls->RegardingToolBarItems, ShippedList(*m, "RegardingToolBarItems"));
    EXPECT_EQ(cls->FieldAttributes, ShippedList(*m, "FieldAttributes"));
    EXPECT_EQ(cls->AssociatingFields, ShippedList(*m, "AssociatingFields"));
    EXPECT_EQ(cls->IncludeInLinks, m->Field("IncludeInLinks")->flag);
    EXPECT_EQ(cls->AllowLinks, m->Field("AllowLinks")->flag);
    EXPECT_EQ(cls->DefaultToolBar, m->Field("DefaultToolBar")->flag);
    EXPECT_EQ(cls->RegardingToolBar, m->Field("RegardingToolBar")->flag);
    EXPECT_EQ(cls->ActivateInspectorOnOpen, m->Field("ActivateInspectorOnOpen")->flag);
    EXPECT_EQ(cls->DefaultTabFolderAlias, m->Field("DefaultTabFolderAlias")->text);
    EXPECT_EQ(cls->AssociatingKeyField(), m->Field("AssociatingKeyField")->text);
    EXPECT_EQ(cls->AssociatedKeyField(), m->Field("AssociatedKeyField")->text);
    EXPECT_EQ(cls->FolderItem(), m->Field("FolderItem")->text);
    EXPECT_EQ(cls->FolderItems(), m->Field("FolderItems")->text);
    // Gathered in walk order, so the comparison with LinkFolders covers order as well as
    // membership: of A, B and C with only B barred from links, the list is A, C.
    if (cls->IncludeInLinks) links.push_back(m->subject);
  }
  std::vector<std::string> linked;
  for (const FolderClassPtr& c : model.LinkFolders()) linked.push_back(c->FolderAlias());
  EXPECT_EQ(linked, links) << "the link targets, in load order";
  ASSERT_TRUE(model.Folders().Item("Users"));
  // The class holds the entry id as hex text, so the folder's binary id is converted before the
  // comparison.
  EXPECT_EQ(model.Folders().Item("Users")->FolderID(), mapi::ToHex(set.Folder("System\\Users")->EntryId()));
}

}  // namespace
}  // namespace qv::folders::test
