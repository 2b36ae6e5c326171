// An item's history: the folder list, the columns brought by each folder and
// the rows of the linked items.
#include "addin/sync/item_history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/ado/constants.h"
#include "platform/ado/fields.h"
#include "platform/automation/collection.h"
#include "platform/automation/object.h"

namespace qv::sync {
namespace {

// `what` is printed when the case fails; `list` is compared in order, not as a set.
struct FolderListCase {
  const char* what;
  const char* folders;
  std::vector<std::string> list;
};

class HistoryFolderListTest : public ::testing::TestWithParam<FolderListCase> {};

TEST_P(HistoryFolderListTest, Splits) {
  const FolderListCase& c = GetParam();
  EXPECT_EQ(HistoryFolders(c.folders), c.list) << c.what;
}

// Semicolons split only when the text has no comma, so "Tasks;Journals, E-Mail" gives the two
// aliases "Tasks;Journals" and "E-Mail". A repeat keeps the place of its first mention, and case
// counts when repeats are looked for.
const FolderListCase kFolderLists[] = {
    {"none: the four activity folders", "", {"Journals", "E-Mail", "Tasks", "Appointments"}},
    {"commas, trimmed", "Tasks, Journals", {"Tasks", "Journals"}},
    {"semicolons", "Tasks;Journals ; E-Mail", {"Tasks", "Journals", "E-Mail"}},
    {"both: split at the commas only", "Tasks;Journals, E-Mail", {"Tasks;Journals", "E-Mail"}},
    {"a repeat is listed once", "Tasks, Journals, Tasks", {"Tasks", "Journals"}},
    {"two cases are two folders", "Tasks,tasks", {"Tasks", "tasks"}},
    {"empty parts dropped", " , Tasks,, ", {"Tasks"}},
    {"one alias", "Journals", {"Journals"}},
};

INSTANTIATE_TEST_SUITE_P(Lists, HistoryFolderListTest, ::testing::ValuesIn(kFolderLists));

struct Column {
  std::string name;
  int type;
  long size;
};

// Folders by alias, each with its columns and its linked items; an item
// either gives its row (its "Subject" and "CreationTime") or, marked lost,
// no recordset at all.
class HistorySourcesFake : public ItemHistorySources {
 public:
  // SetUp fills this by position, columns first and then linked, so the order of the fields
  // matters.
  struct FakeFolder {
    std::vector<Column> columns;
    std::vector<Variant> linked;
    // When false, FolderFieldsToRS answers Nothing whatever `columns` holds.
    bool withColumns = true;
  };

  std::string SearchKey(const Variant& item) override {
    return GetMember(item, "SearchKey").ToString();
  }
  Variant FolderByAlias(const std::string& alias) override {
    auto it = folders.find(alias);
    // An alias not set up is an unknown folder, which is how the default list's E-Mail and
    // Appointments behave in these tests.
    if (it == folders.end()) return Variant::Nothing();
    auto folder = runtime::test::FakeObject::Make("MAPIFolder");
    // The folder object carries just its alias; the other methods read it back to find the
    // FakeFolder.
    folder->With("Alias", Variant(alias));
    return Variant(ObjectPtr(folder));
  }
  Variant FolderFieldsToRS(const Variant& folder) override {
    const FakeFolder& f = folders.at(GetMember(folder, "Alias").ToString());
    if (!f.withColumns) return Variant::Nothing();
    auto rs = ado::Recordset::Create();
    // The fields go in before Open, as ADO does not let fields be appended to an open recordset.
    for (const Column& c : f.columns) rs->Fields().Append(c.name, c.type, c.size);
    rs->Open();
    return Variant(std::static_pointer_cast<Object>(rs));
  }
  Variant LinkedItems(const Variant& folder, const std::string& key) override {
    const std::string alias = GetMember(folder, "Alias").ToString();
    // Noted before the items are collected, so a folder without linked items still counts as
    // searched.
    searched.push_back(alias);
    // A set, so a single entry at the end shows that every search used the same key.
    keys.insert(key);
    auto found = std::make_shared<Collection>();
    for (const Variant& item : folders.at(alias).linked) found->Add(item);
    return Variant(std::static_pointer_cast<Object>(found));
  }
  Variant ItemDataToRSData(const Variant& item, const Variant& structure) override {
    // Answers before AddNew, so a lost item leaves the structure without a half-made row.
    if (GetMember(item, "Lost").ToBool()) return Variant::Nothing();
    auto rs = std::dynamic_pointer_cast<ado::Recordset>(structure.AsObject());
    rs->AddNew();
    // Only Subject is written, so the structure must have that column; the row's other columns get
    // no value here.
    rs->Fields().Item(Variant("Subject")).SetValue(GetMember(item, "Subject"));
    rs->Update();
    // Hands back the recordset it was given, now one row longer, and not a copy.
    return structure;
  }

  static Variant Item(const std::string& subject, bool lost = false) {
    auto item = runtime::test::FakeObject::Make("JournalItem");
    item->With("Subject", Variant(subject)).With("Lost", Variant(lost));
    return Variant(ObjectPtr(item));
  }

  std::map<std::string, FakeFolder> folders;
  std::vector<std::string> searched;
  std::set<std::string> keys;
};

class ItemHistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto c = runtime::test::FakeObject::Make("ContactItem");
    c->With("SearchKey", Variant("KEY-1"));
    contact = Variant(ObjectPtr(c));
    // The two folders disagree on purpose: Subject is 255 long here and 80 in Tasks, Duration a
    // number here and text in Tasks. Only Tasks has "Due Date", and only Journals has
    // "CreationTime".
    fake.folders["Journals"] = {{{"Subject", ado::adVarChar, 255}, {"CreationTime", ado::adDate, 0},
                                 {"Duration", ado::adInteger, 0}},
                                {HistorySourcesFake::Item("Call"), HistorySourcesFake::Item("Visit")}};
    fake.folders["Tasks"] = {{{"Subject", ado::adVarChar, 80}, {"Due Date", ado::adDate, 0},
                              {"Duration", ado::adVarChar, 20}},
                             {HistorySourcesFake::Item("Send offer")}};
  }
  static std::vector<std::pair<std::string, std::string>> Rows(const Variant& history) {
    std::vector<std::pair<std::string, std::string>> rows;
    auto rs = std::dynamic_pointer_cast<ado::Recordset>(history.AsObject());
    // MoveFirst on an empty recordset is an error in ADO, so no rows means leaving early.
    if (rs->RecordCount() == 0) return rows;
    rs->MoveFirst();
    // Leaves the recordset past its last row, so a test of its position must come before this
    // call.
    while (!rs->Eof()) {
      rows.emplace_back(rs->Fields().Item(Variant(kFolderAliasColumn)).Value().ToString(),
                        rs->Fields().Item(Variant("Subject")).Value().ToString());
      rs->MoveNext();
    }
    return rows;
  }

  HistorySourcesFake fake;
  // Declared after `fake`, which it is built on, since members are constructed in the order they
  // are declared.
  ItemHistory history{fake};
  Variant contact;
};

TEST_F(ItemHistoryTest, TheFirstFolderToNameAColumnDecidesItsTypeAndSize) {
  const Variant result = history.GetItemHistory(contact, "Journals;Tasks");
  auto rs = std::dynamic_pointer_cast<ado::Recordset>(result.AsObject());
  ASSERT_TRUE(rs);
  std::vector<std::string> names;
  for (const ado::FieldDef& def : rs->Definitions()) names.push_back(def.name);
  // The alias column leads, then the three of Journals in their order; Tasks adds only "Due Date",
  // as its other names are taken.
  EXPECT_EQ(names, (std::vector<std::string>{kFolderAliasColumn, "Subject", "CreationTime", "Duration", "Due Date"}));
  const auto& defs = rs->Definitions();
  EXPECT_EQ(defs[0].type, ado::adVarChar);
  EXPECT_EQ(defs[0].definedSize, 80);
  // The size of Journals, named first, and not the 80 that Tasks gives its Subject.
  EXPECT_EQ(defs[1].definedSize, 255);
  EXPECT_EQ(defs[3].type, ado::adInteger);
  // Rows from Journals have no due date, so the column must accept null.
  EXPECT_TRUE(defs[4].Nullable());
  EXPECT_EQ(rs->Sort(), "CreationTime");
  EXPECT_EQ(fake.keys, std::set<std::string>{"KEY-1"});
}

TEST_F(ItemHistoryTest, EveryRowCarriesTheAliasOfItsFolder) {
  const Variant result = history.GetItemHistory(contact, "Tasks, Journals");
  EXPECT_EQ(fake.searched, (std::vector<std::string>{"Tasks", "Journals"}));
  // Positioned on its first row.
  EXPECT_FALSE(std::dynamic_pointer_cast<ado::Recordset>(result.AsObject())->Eof());
  using Row = std::pair<std::string, std::string>;
  std::vector<Row> rows = Rows(result);
  // Sorted here because the fake sets no CreationTime, so the history's own order is not what this
  // test checks.
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (std::vector<Row>{{"Journals", "Call"}, {"Journals", "Visit"}, {"Tasks", "Send offer"}}));
}

TEST_F(ItemHistoryTest, AnItemWithoutARowIsPassedOverAndTheHistoryKept) {
  // The lost item stands between two good ones, so stopping at it would lose "Visit" and the row
  // from Tasks.
  fake.folders["Journals"].linked = {HistorySourcesFake::Item("Call"), HistorySourcesFake::Item("Gone", true),
                                     HistorySourcesFake::Item("Visit")};
  const Variant result = history.GetItemHistory(contact, "Journals,Tasks");
  ASSERT_TRUE(result.HoldsObject());
  using Row = std::pair<std::string, std::string>;
  std::vector<Row> rows = Rows(result);
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (std::vector<Row>{{"Journals", "Call"}, {"Journals", "Visit"}, {"Tasks", "Send offer"}}));
}

TEST_F(ItemHistoryTest, NoLinkedItemsGiveAnOpenRecordsetWithoutRows) {
  fake.folders["Journals"].linked.clear();
  fake.folders["Tasks"].linked.clear();
  // An empty list stands for the four default folders, of which only Journals and Tasks exist
  // here.
  const Variant result = history.GetItemHistory(contact, "");
  auto rs = std::dynamic_pointer_cast<ado::Recordset>(result.AsObject());
  ASSERT_TRUE(rs);
  EXPECT_TRUE(rs->IsOpen());
  EXPECT_EQ(rs->RecordCount(), 0);
  // The default list, its unknown aliases giving no columns and no search.
  EXPECT_EQ(fake.searched, (std::vector<std::string>{"Journals", "Tasks"}));
  // The alias column, the three of Journals and "Due Date" from Tasks: 1 + 3 + 1 = 5, there even
  // without rows.
  EXPECT_EQ(rs->Definitions().size(), 5u);
}

TEST_F(ItemHistoryTest, TwoCasesOfOneAliasAreSearchedAndTaggedApart) {
  // A copy under the lower-case alias, so both folders give the same subject and only the alias
  // tells the rows apart.
  fake.folders["tasks"] = fake.folders["Tasks"];
  const Variant result = history.GetItemHistory(contact, "Tasks,tasks,Tasks");
  // The third entry repeats "Tasks" exactly and is not searched again.
  EXPECT_EQ(fake.searched, (std::vector<std::string>{"Tasks", "tasks"}));
  using Row = std::pair<std::string, std::string>;
  std::vector<Row> rows = Rows(result);
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (std::vector<Row>{{"Tasks", "Send offer"}, {"tasks", "Send offer"}}));
}

TEST_F(ItemHistoryTest, AFolderWithoutColumnsAddsNoneAndNoSort) {
  fake.folders["Tasks"].withColumns = false;
  // A column is listed although the folder answers Nothing for its structure, so finding Subject
  // in the result would mean that answer was ignored.
  fake.folders["Tasks"].columns = {{"Subject", ado::adVarChar, 80}};
  fake.folders["Tasks"].linked.clear();
  const Variant result = history.GetItemHistory(contact, "Tasks");
  auto rs = std::dynamic_pointer_cast<ado::Recordset>(result.AsObject());
  ASSERT_TRUE(rs);
  EXPECT_EQ(rs->Definitions().size(), 1u);
  // CreationTime is not among the columns, so there is nothing to sort by.
  EXPECT_EQ(rs->Sort(), "");
}

}  // namespace
}  // namespace qv::sync
