/*
 * Writes a folder set as a table into a post of the root folder and checks what a read brings back
 * into the session. Most tests take one path: WriteCache fills the model, stores it and empties
 * the model, ChangeCache alters one cell of the stored text, and the reader then rebuilds the set
 * or refuses it. Writer and reader work on one model, so a class that must outlive a refused read
 * is added after WriteCache. The error log tells one refusal from another.
 */
#include "addin/folders/folder_cache_read.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "addin/folders/tests/folder_table_fixture.h"
#include "addin/runtime/error_report.h"
#include "platform/automation/object.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/test_support/store_builder.h"

namespace qv::folders::test {
namespace {

class FolderCacheReadTest : public FolderTableTest {
 protected:
  void SetUp() override {
    FolderTableTest::SetUp();
    UseRoot();
    post = mapi::testing::AddMessage(*store.root, kStartupDefaultsSubject, kStartupDefaultsClass);
    rootId = mapi::ToHex(store.root->EntryId());
  }
  // A folder set of the root, "Users", "Quorvel Personal" and `others`
  // more folders, written as the cache; then the session's set is emptied.
  void WriteCache(int others, const std::function<void()>& more = {}) {
    // The root row has to carry the real id of the root folder, because a read refuses a table
    // whose root is another folder.
    AddClass("Root", rootId);
    AddClass(kUsersAlias, "00AB0000001");
    AddClass(kPersonalFolderAlias, "");
    // With the three rows above this makes others + 3 rows, of which a read loads others + 2, as
    // the personal folder's row is left out: 9 gives 12 rows and 11 classes.
    for (int i = 1; i <= others; ++i) AddClass("Folder " + std::to_string(i), "00AB000010" + std::to_string(i));
    // Changes made here still reach the table; after the write they would touch only a model that
    // is about to be emptied.
    if (more) more();
    ASSERT_TRUE(tables.WriteFolderProperties(false));
    // Set and link list are emptied separately, so whatever a test finds in either afterwards was
    // put there by the read.
    model.NewFolderSet();
    model.LinkFolders().clear();
  }
  // The cache's table with one column of one row changed.
  void ChangeCache(const std::string& alias, const std::string& column, const Variant& value) {
    auto table = StoredTable(post, kFolderCacheProperty);
    ASSERT_TRUE(table);
    // The filter picks the row to change and comes off again before the text is made, so that the
    // other rows stay in the cache.
    table->SetFilter(Variant(DefinitionAliasFilter(alias)));
    ASSERT_EQ(table->RecordCount(), 1) << alias;
    table->SetValue(table->FieldIndex(Variant(column)), value);
    table->Update();
    table->SetFilter(Variant(""));
    StoreText(post, kFolderCacheProperty, FolderDefinitionTableXml(*table));
  }
  // A session set that must survive a refused read.
  FolderClassPtr Sentinel() { return AddClass("Kept", "00AB9999999"); }

  FolderCacheReader reader{model, tables, tableNeighbours, loadSession};
  mapi::MessagePtr post;
  std::string rootId;
};

TEST_F(FolderCacheReadTest, AValidCacheRebuildsTheSetAndTheLinkList) {
  WriteCache(9, [&] {
    model.Folders().Item("Folder 2")->IncludeInLinks = true;
    model.Folders().Item(kUsersAlias)->IncludeInLinks = true;
    model.Folders().Item("Folder 3")->Associations = {"Companies", "Contacts"};
    model.Folders().Item("Folder 3")->SetStoreID("FOREIGN");
  });
  // A read that succeeds replaces the set: "Kept" is missing from the aliases expected below.
  Sentinel();
  ASSERT_TRUE(reader.ReadFolderProperties(false));
  std::vector<std::string> expected = {kRootFolderAlias, kUsersAlias};
  for (int i = 1; i <= 9; ++i) expected.push_back("Folder " + std::to_string(i));
  EXPECT_EQ(Aliases(model.Folders()), expected) << "the personal folder is never loaded from the table";
  // The link list follows the rows, not the order of marking: "Folder 2" was marked first, yet the
  // Users row stands before it.
  ASSERT_EQ(model.LinkFolders().size(), 2u);
  EXPECT_EQ(model.LinkFolders()[0]->FolderAlias(), kUsersAlias);
  const std::string storeId = mapi::ToHex(store.root->GetStore()->EntryId());
  for (const FolderClassPtr& cls : model.Folders().Classes()) {
    EXPECT_EQ(cls->StoreID(), storeId) << cls->FolderAlias() << ": the store that holds the table";
    EXPECT_EQ(cls->FolderPath(), "");
  }
  EXPECT_EQ(model.Folders().Item("Folder 3")->Associations, (FolderTextList{"Companies", "Contacts"}));
  EXPECT_EQ(ErrorLogTexts().size(), 1u) << "only the length of the text";
  EXPECT_EQ(ErrorLogTexts()[0].rfind("XML = ", 0), 0u);
}

TEST_F(FolderCacheReadTest, NineClassesAreNoFolderSet) {
  // Ten rows are written, but without the personal folder only nine classes load, one short of the
  // ten that are accepted further down.
  WriteCache(7);
  FolderClassPtr kept = Sentinel();
  EXPECT_FALSE(reader.ReadFolderProperties(false));
  EXPECT_EQ(Aliases(model.Folders()), (std::vector<std::string>{"Kept"}))
      << "the walk that follows starts from the set as it was";
  EXPECT_TRUE(model.LinkFolders().empty());
}

// The alias picks the row, the column its cell and the value what is put there; logged is the
// reason expected for the refusal.
struct RefusalCase {
  const char* what;
  std::string alias;
  std::string column;
  Variant value;
  std::string logged;
};

TEST_F(FolderCacheReadTest, EveryRefusalIsLoggedAndLeavesTheSetAsItWas) {
  // Each case changes a cell and removes no row, so the count of classes stays at 11 and cannot be
  // what causes the refusal.
  const std::vector<RefusalCase> cases = {
      {"no Users row", kUsersAlias, "FolderAlias", Variant("Members"), kCacheNoUsers},
      {"no root row", kRootFolderAlias, "FolderAlias", Variant("Top"), kCacheNoRoot},
      {"another root folder", kRootFolderAlias, "FolderID", Variant("00112233445566778899"), kCacheForeignRoot},
      {"a short FolderID", "Folder 4", "FolderID", Variant("12345"), kCacheShortFolderId},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the "Kept" of the case before, which WriteCache would otherwise store as one more row.
    model.NewFolderSet();
    WriteCache(9);
    ChangeCache(c.alias, c.column, c.value);
    Sentinel();
    // A fresh log for each case leaves exactly two lines to check: the length of the text, then
    // the reason.
    std::filesystem::remove(modQVL::SystemErrorLogPath());
    EXPECT_FALSE(reader.ReadFolderProperties(false));
    EXPECT_EQ(Aliases(model.Folders()), (std::vector<std::string>{"Kept"}));
    const std::vector<std::string> logged = ErrorLogTexts();
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[1], c.logged);
  }
}

TEST_F(FolderCacheReadTest, TheRootRowMayNameTheCachedCopysForm) {
  WriteCache(9);
  std::string cachedForm = rootId;
  ASSERT_GE(cachedForm.size(), 43u);
  // Index 42 is the 43rd character, hence the size check above. An '8' becomes '0' and anything
  // else '8', so the id is sure to differ from the root's in this one place.
  cachedForm[42] = cachedForm[42] == '8' ? '0' : '8';
  ChangeCache(kRootFolderAlias, "FolderID", Variant(cachedForm));
  EXPECT_TRUE(reader.ReadFolderProperties(false));
}

TEST_F(FolderCacheReadTest, TheRootRowMayNameAnotherIdOfTheSameFolder) {
  mapi::FolderPtr copy = store.root->CreateCachedCopy(2);
  const std::string copyId = mapi::ToHex(copy->EntryId());
  // Both ids get a '0' as their 43rd character before they are compared, so a difference there
  // alone would not pass.
  ASSERT_NE(copyId.substr(0, 42) + "0" + copyId.substr(43), rootId.substr(0, 42) + "0" + rootId.substr(43))
      << "more than the 43rd character differs";
  const std::vector<std::pair<std::string, bool>> cases = {
      {copyId, true},
      {mapi::ToHex(store.System("Contacts")->EntryId()), false},
  };
  for (const auto& [id, accepted] : cases) {
    model.NewFolderSet();
    WriteCache(9);
    ChangeCache(kRootFolderAlias, "FolderID", Variant(id));
    std::filesystem::remove(modQVL::SystemErrorLogPath());
    EXPECT_EQ(reader.ReadFolderProperties(false), accepted) << id;
    // The foreign root line must end the log exactly when the id is refused: the copy's id passes,
    // that of Contacts does not.
    EXPECT_EQ(ErrorLogTexts().back() == kCacheForeignRoot, !accepted) << id;
  }
}

TEST_F(FolderCacheReadTest, AnEmptyFolderIdLoadsAndAssociationFoldersTakeTheirPairFromTheAlias) {
  WriteCache(8, [&] {
    // This class is stored without a pair of its own, so Contacts and Companies can only come from
    // the words of its alias.
    AddClass("Associations Contacts to Companies", "00AB0000201");
    AddClass("Associations Tasks to Users", "00AB0000202")->Associations = {"Tasks", "Users"};
  });
  ChangeCache("Folder 1", "FolderID", Variant(""));
  ASSERT_TRUE(reader.ReadFolderProperties(false));
  EXPECT_EQ(model.Folders().Item("Folder 1")->FolderID(), "");
  EXPECT_EQ(model.Folders().Item("Associations Contacts to Companies")->Associations,
            (FolderTextList{"Contacts", "Companies"}));
  EXPECT_EQ(model.Folders().Item("Associations Tasks to Users")->Associations, (FolderTextList{"Tasks", "Users"}));
}

TEST_F(FolderCacheReadTest, TwoRowsOfOneAliasKeepTheSecondInTheSetAndBothInTheLinkList) {
  WriteCache(9, [&] {
    model.Folders().Item("Folder 1")->IncludeInLinks = true;
    model.Folders().Item("Folder 2")->IncludeInLinks = true;
  });
  ChangeCache("Folder 2", "FolderAlias", Variant("Folder 1"));
  // Eleven rows load under ten aliases, as two are now "Folder 1". "Folder 10" must count as an
  // alias of its own although it begins with the same text.
  ChangeCache("Folder 3", "FolderAlias", Variant("Folder 10"));
  ASSERT_TRUE(reader.ReadFolderProperties(false)) << "ten classes remain";
  EXPECT_EQ(model.LinkFolders().size(), 2u);
  EXPECT_EQ(model.Folders().Item("Folder 1"), model.LinkFolders()[1]);
}

TEST_F(FolderCacheReadTest, ACancelWhileRowsLoadIsLoggedAndLoadsNothing) {
  WriteCache(9);
  Sentinel();
  // The cancel comes at the third question, with a cache that would otherwise load; no part of it
  // may show in the session's set.
  loadSession.cancelAtQuestion = 3;
  EXPECT_FALSE(reader.ReadFolderProperties(false));
  EXPECT_EQ(ErrorLogTexts().back(), kCacheCancelled);
  EXPECT_EQ(Aliases(model.Folders()), (std::vector<std::string>{"Kept"}));
}

TEST_F(FolderCacheReadTest, WhileTheStatusWindowIsLoadedEveryRowCounts) {
  WriteCache(9);
  status.loaded = true;
  ASSERT_TRUE(reader.ReadFolderProperties(false));
  EXPECT_EQ(status.line, "Processing {12} Quorvel Folders...");
  EXPECT_EQ(status.calls.back(), "progress 12/12") << "the personal folder's row counts too";
}

TEST_F(FolderCacheReadTest, AMissingPostInAPersonalFileIsCreatedForTheNextWrite) {
  post->Delete(mapi::DeleteMode::Hard);
  // With this setup the read creates the missing post but still fails, since the new post holds no
  // table: the log ends with a length of 0 and the empty cache.
  general->With("SetupAs", Variant("PST-Online"));
  EXPECT_FALSE(reader.ReadFolderProperties(false));
  EXPECT_TRUE(MessageBySubject(store.root, kStartupDefaultsSubject, false)) << "the post is there now";
  const std::vector<std::string> logged = ErrorLogTexts();
  ASSERT_GE(logged.size(), 3u);
  EXPECT_EQ(logged.front(), kCacheNoPost1);
  EXPECT_EQ(logged[logged.size() - 2], "XML = 0");
  EXPECT_EQ(logged.back(), kCacheEmpty);
}

TEST_F(FolderCacheReadTest, AUserWithoutTheRightsCreatesNoPost) {
  post->Delete(mapi::DeleteMode::Hard);
  rights.allow = false;
  EXPECT_FALSE(reader.ReadFolderProperties(false));
  EXPECT_FALSE(MessageBySubject(store.root, kStartupDefaultsSubject, false));
  const std::vector<std::string> logged = ErrorLogTexts();
  ASSERT_FALSE(logged.empty());
  EXPECT_EQ(logged.front(), kCacheNoPost1);
  EXPECT_EQ(logged.back(), kCacheNoMessage);
  // This line is looked for anywhere in the log; only the first and the last line have a fixed
  // place.
  EXPECT_NE(std::find(logged.begin(), logged.end(), std::string(kCacheNotAdministrator)), logged.end());
}

TEST_F(FolderCacheReadTest, TheSavedDefaultsLoadTheSameWay) {
  AddClass("Root", rootId);
  AddClass(kUsersAlias, "00AB0000001");
  for (int i = 1; i <= 9; ++i) AddClass("Folder " + std::to_string(i), "00AB000010" + std::to_string(i));
  // WriteCache is not used here because it writes with false; the same flag has to go to the write
  // and the read.
  ASSERT_TRUE(tables.WriteFolderProperties(true));
  model.NewFolderSet();
  EXPECT_TRUE(reader.ReadFolderProperties(true));
  EXPECT_EQ(model.Folders().Count(), 11);
  EXPECT_TRUE(ErrorLogTexts().empty()) << "no length line for the saved defaults";
}

TEST_F(FolderCacheReadTest, ATextThatIsNoTableIsRefused) {
  // The text is stored directly, as the writer would produce a proper table.
  StoreText(post, kFolderCacheProperty, "<xml>broken");
  Sentinel();
  EXPECT_FALSE(reader.ReadFolderProperties(false));
  EXPECT_EQ(Aliases(model.Folders()), (std::vector<std::string>{"Kept"}));
}

}  // namespace
}  // namespace qv::folders::test
