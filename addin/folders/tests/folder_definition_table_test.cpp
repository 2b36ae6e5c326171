/*
 * Checks the table form of folder classes: the column list, the text form of lists, and the way
 * from a class to XML and back. A class becomes a row through DefinitionRowOf, rows become a
 * table, and the table becomes XML that LoadFolderDefinitionTable turns into a table again.
 * SetDefinitionMember then puts each column value into a class. The column list drives both
 * directions, so the row tests loop over it instead of naming members one by one.
 */
#include "addin/folders/folder_definition_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "addin/folders/tests/folder_table_fixture.h"
#include "platform/ado/constants.h"
#include "platform/ado/fields.h"
#include "platform/automation/error.h"

namespace qv::folders::test {
namespace {

TEST(FolderDefinitionColumnsTest, ThirtySixColumnsInAlphabeticalOrderNamedAsTheirMembers) {
  const auto& columns = FolderDefinitionColumns();
  // The three kinds counted below add up to this number: 6 lists, 18 flags and 12 texts. A new
  // column changes the total and the count of its kind.
  ASSERT_EQ(columns.size(), 36u);
  // Strictly less also rules out two columns with the same name.
  for (std::size_t i = 1; i < columns.size(); ++i) EXPECT_LT(columns[i - 1].name, columns[i].name) << i;
  std::vector<std::string> lists;
  int flags = 0;
  int texts = 0;
  for (const auto& column : columns) {
    // Each kind reaches its member in its own way: lists and flags through a member pointer, texts
    // through a getter and a setter. The row tests use these without a check, so a column lacking
    // its access must be caught here.
    switch (column.kind) {
      case DefinitionKind::List:
        lists.emplace_back(column.name);
        EXPECT_NE(column.list, nullptr) << column.name;
        break;
      case DefinitionKind::Boolean:
        ++flags;
        EXPECT_NE(column.flag, nullptr) << column.name;
        break;
      case DefinitionKind::Text:
        ++texts;
        EXPECT_TRUE(column.getText && column.setText) << column.name;
        break;
    }
  }
  EXPECT_EQ(lists, (std::vector<std::string>{"AssociatedFields", "AssociatingFields", "Associations",
                                             "DefaultToolBarItems", "FieldAttributes", "RegardingToolBarItems"}));
  EXPECT_EQ(flags, 18);
  EXPECT_EQ(texts, 12);
  for (const char* never : {"FolderItem", "FolderItems", "FolderPath"}) {
    ASSERT_NE(FindDefinitionColumn(never), nullptr);
    EXPECT_FALSE(FindDefinitionColumn(never)->written) << never;
  }
  // The lookup ignores letter case, but the column found keeps its own spelling.
  EXPECT_EQ(FindDefinitionColumn("folderalias")->name, "FolderAlias");
  EXPECT_EQ(FindDefinitionColumn("FormHeight"), nullptr) << "the form size is not in the table";
}

// The list read back is given separately, because empty members are lost on the way and it can
// differ from the list joined.
struct ListCase {
  std::vector<std::string> members;
  std::string joined;
  std::vector<std::string> back;
};

TEST(FolderDefinitionListTest, JoinedAndSplitBack) {
  // The percent sign is escaped along with the semicolon. Without that, a member holding the
  // literal text a%3Bb would come back as a;b; written as a%253Bb it returns unchanged. A blank
  // last member is dropped like an empty one, while blanks around other text are kept.
  const std::vector<ListCase> cases = {
      {{"a", "", "c"}, "a;;c", {"a", "c"}},
      {{"a", "b", "", " "}, "a;b", {"a", "b"}},
      {{}, "", {}},
      {{"", ""}, "", {}},
      {{" x ", "y"}, " x ;y", {" x ", "y"}},
      {{"Name;Full", "Company"}, "Name%3BFull;Company", {"Name;Full", "Company"}},
      {{"100%", "a%3Bb", ";"}, "100%25;a%253Bb;%3B", {"100%", "a%3Bb", ";"}},
  };
  for (const ListCase& c : cases) {
    EXPECT_EQ(JoinDefinitionList(c.members), c.joined);
    EXPECT_EQ(SplitDefinitionList(c.joined), c.back) << c.joined;
  }
}

TEST(FolderDefinitionListTest, TextsOfOtherWritersReadAsBefore) {
  // A percent sign counts as an escape only with a complete code after it, so 50% and %3 stay as
  // they are. The code may be in lower case: %3b gives a semicolon.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"a;b;;c", {"a", "b", "c"}},
      {";;", {}},
      {"50%", {"50%"}},
      {"%", {"%"}},
      {"%3b", {";"}},
      {"%3", {"%3"}},
      {"a%2", {"a%2"}},
  };
  for (const auto& [text, members] : cases) EXPECT_EQ(SplitDefinitionList(text), members) << text;
}

class FolderDefinitionRowTest : public FolderTableTest {
 protected:
  // Every member of the table set to something other than its default.
  FolderClassPtr FullClass() {
    // Filling by the column list means that a new column is covered by the tests below without a
    // change here.
    FolderClassPtr cls = model.NewFolderClass();
    for (const auto& column : FolderDefinitionColumns()) {
      if (column.kind == DefinitionKind::Boolean) *cls.*column.flag = true;
      // The middle member holds a semicolon, so a list that is joined without escaping comes back
      // with four members instead of three.
      if (column.kind == DefinitionKind::List) {
        *cls.*column.list = {std::string(column.name) + " 1", "Name;Full", "x"};
      }
      if (column.kind == DefinitionKind::Text) column.setText(*cls, std::string(column.name) + " value");
    }
    // Must follow the loop, which has already set the alias to the text "FolderAlias value".
    cls->SetFolderAlias("Opportunities");
    return cls;
  }
};

TEST_F(FolderDefinitionRowTest, EveryWrittenMemberComesBackThroughTheXml) {
  FolderClassPtr written = FullClass();
  // The row goes through XML and is loaded again, so the test covers what a store would hold and
  // not just the table in memory.
  auto table = LoadFolderDefinitionTable(FolderDefinitionTableXml(*BuildFolderDefinitionTable({DefinitionRowOf(*written)})));
  ASSERT_TRUE(table);
  ASSERT_EQ(table->RecordCount(), 1);
  // A new class has the defaults, all different from the values written, so a column that is not
  // transferred shows up below.
  FolderClassPtr read = model.NewFolderClass();
  for (const auto& column : FolderDefinitionColumns()) {
    EXPECT_TRUE(SetDefinitionMember(column, *read, DefinitionTableValue(*table, column))) << column.name;
  }
  for (const auto& column : FolderDefinitionColumns()) {
    // FullClass gave these columns a text too, so an empty value proves that the table leaves them
    // out.
    if (!column.written) {
      EXPECT_EQ(DefinitionTableValue(*table, column).ToString(), "") << column.name;
      continue;
    }
    if (column.kind == DefinitionKind::Boolean) {
      EXPECT_TRUE(*read.*column.flag) << column.name;
    }
    if (column.kind == DefinitionKind::List) {
      EXPECT_EQ(*read.*column.list, *written.*column.list) << column.name << ": a member with \";\" stays whole";
    }
    // The parent alias is skipped here and checked after the loop against the very text that
    // FullClass set.
    if (column.kind == DefinitionKind::Text && column.name != "ParentFolderAlias") {
      EXPECT_EQ(column.getText(*read), column.getText(*written)) << column.name;
    }
  }
  EXPECT_EQ(read->ParentFolderAlias(), "ParentFolderAlias value");
  // The form size has no column, so reading a row must leave it at its default.
  EXPECT_EQ(read->FormHeight, 0);
  EXPECT_EQ(read->FormWidth, 0);
}

TEST_F(FolderDefinitionRowTest, TheTableHasTheStoredTypesAndWidths) {
  FolderClassPtr cls = FullClass();
  auto table = LoadFolderDefinitionTable(FolderDefinitionTableXml(*BuildFolderDefinitionTable({DefinitionRowOf(*cls)})));
  ASSERT_TRUE(table);
  const auto& defs = table->Definitions();
  // The sizes must match before the loop, which uses one index for both lists and relies on their
  // having the same order.
  ASSERT_EQ(defs.size(), 36u);
  for (std::size_t i = 0; i < defs.size(); ++i) {
    const auto& column = FolderDefinitionColumns()[i];
    EXPECT_EQ(defs[i].name, column.name);
    if (column.kind == DefinitionKind::Boolean) {
      EXPECT_EQ(defs[i].type, ado::adBoolean) << column.name;
    } else {
      EXPECT_EQ(defs[i].type, ado::adVarChar) << column.name;
      // The width is the same for each text or list column, whatever the length of the values in
      // the rows.
      EXPECT_EQ(defs[i].definedSize, kDefinitionTextWidth) << column.name;
    }
  }
}

TEST_F(FolderDefinitionRowTest, OverLongTextsAreKeptWhole) {
  FolderClassPtr cls = FullClass();
  // The non-ASCII character at the very end shows both a cut text and a wrong conversion of
  // characters.
  const std::string longKey = std::string(1500, 'k') + "é";
  cls->ConnectKeyField = longKey;
  std::vector<std::string> attributes;
  for (int i = 0; i < 200; ++i) attributes.push_back("Field" + std::to_string(i) + "=Locked");
  cls->FieldAttributes = attributes;
  // Makes sure that the list is long enough for the test to mean something: 200 entries of 13 to
  // 15 characters and 199 separators give 3089.
  ASSERT_GT(JoinDefinitionList(attributes).size(), 1024u);
  FolderClassPtr other = model.NewFolderClass();
  other->SetFolderAlias("Short");

  // The short row comes first, so the long values are in a later row than the one the table starts
  // with.
  auto table = LoadFolderDefinitionTable(
      FolderDefinitionTableXml(*BuildFolderDefinitionTable({DefinitionRowOf(*other), DefinitionRowOf(*cls)})));
  ASSERT_TRUE(table);
  // DefinitionTableValue reads the current row, so the table has to be moved to the second one
  // before the values are taken.
  table->MoveLast();
  FolderClassPtr read = model.NewFolderClass();
  ASSERT_TRUE(SetDefinitionMember(*FindDefinitionColumn("ConnectKeyField"), *read,
                                  DefinitionTableValue(*table, *FindDefinitionColumn("ConnectKeyField"))));
  ASSERT_TRUE(SetDefinitionMember(*FindDefinitionColumn("FieldAttributes"), *read,
                                  DefinitionTableValue(*table, *FindDefinitionColumn("FieldAttributes"))));
  EXPECT_EQ(read->ConnectKeyField, longKey);
  EXPECT_EQ(read->FieldAttributes, attributes);
}

TEST_F(FolderDefinitionRowTest, UnsetColumnsReadAsEmpty) {
  FolderClassPtr cls = FullClass();
  for (const auto& column : FolderDefinitionColumns()) {
    // Null counts as a valid empty value: the call succeeds and overwrites what FullClass set,
    // giving false, an empty list or an empty text.
    EXPECT_TRUE(SetDefinitionMember(column, *cls, Variant::Null())) << column.name;
    if (column.kind == DefinitionKind::Boolean) {
      EXPECT_FALSE(*cls.*column.flag) << column.name;
    }
    if (column.kind == DefinitionKind::List) {
      EXPECT_TRUE((*cls.*column.list).empty()) << column.name;
    }
  }
  EXPECT_EQ(cls->ConnectKeyField, "");
  EXPECT_EQ(cls->FolderID(), "");
  // A text that cannot be read as a flag is refused through the return value, not by an exception.
  EXPECT_FALSE(SetDefinitionMember(*FindDefinitionColumn("Enabled"), *cls, Variant("not a flag")));
}

TEST_F(FolderDefinitionRowTest, TheAliasFilterQuotesAnyAlias) {
  std::vector<FolderDefinitionRow> rows;
  for (const char* alias : {"O'Brien's Deals", "Users", "x"}) {
    FolderClassPtr cls = model.NewFolderClass();
    cls->SetFolderAlias(alias);
    rows.push_back(DefinitionRowOf(*cls));
  }
  auto table = BuildFolderDefinitionTable(rows);
  // The third alias would, between plain quotes, end the text early and match each row. Quoted
  // properly it is one odd alias that no row has, so the count is 0. The second shows that the
  // filter ignores letter case.
  const std::vector<std::pair<std::string, long>> cases = {
      {"O'Brien's Deals", 1}, {"users", 1}, {"x' Or FolderAlias <> '", 0}, {"", 0}};
  for (const auto& [alias, count] : cases) {
    // Each filter replaces the one before, and RecordCount then counts the matching rows only, so
    // the cases do not affect each other.
    table->SetFilter(Variant(DefinitionAliasFilter(alias)));
    EXPECT_EQ(table->RecordCount(), count) << alias;
  }
}

TEST(FolderDefinitionLoadTest, TextsThatAreNoTableAreRefused) {
  // The two refusals differ: an empty text gives null, while a text that is no table raises an
  // error. A caller has to be ready for both.
  EXPECT_EQ(LoadFolderDefinitionTable(""), nullptr);
  EXPECT_THROW(LoadFolderDefinitionTable("<xml>not a table</xml>"), AutomationError);
}

}  // namespace
}  // namespace qv::folders::test
