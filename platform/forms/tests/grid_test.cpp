// The grid over a row source: binding, the current row and its event,
// bookmarks, deleting, and a person's cell edits.
#include <gtest/gtest.h>

#include "platform/forms/form_page.h"
#include "platform/forms/grid.h"
#include "platform/automation/try.h"
#include "platform/forms/test_support/event_log.h"

namespace qv::forms {
namespace {

using testing::EventLog;

class GridTest : public ::testing::Test {
 protected:
  // A translation table bound the way the language editor binds it.
  void SetUp() override {
    for (auto [text, native] : {std::pair{"Open", "Öffnen"}, {"Close", "Schließen"}, {"Save", "Speichern"}}) {
      rows->AddRow({Variant("German"), Variant(native), Variant("English"), Variant(text)});
    }
    grid->AddColumn("English (Source)", "DefaultText", 4410);
    grid->AddColumn("German (Target)", "NativeText", 4000);
    grid->AddColumn("", "Default")->SetVisible(false);
    grid->AddColumn("", "Native")->SetVisible(false);
    grid->SetRowSource(rows);
  }
  std::shared_ptr<MemoryRows> rows =
      std::make_shared<MemoryRows>(std::vector<std::string>{"Native", "NativeText", "Default", "DefaultText"});
  std::shared_ptr<FormPage> page = std::make_shared<FormPage>("frmEditor");
  std::shared_ptr<Grid> grid = page->Add<Grid>("objGrid");
};

TEST_F(GridTest, BindingMakesTheFirstRowCurrentAndCellsReadTheirFields) {
  EXPECT_EQ(grid->RowCount(), 3);
  EXPECT_EQ(grid->Row(), 1);
  EXPECT_EQ(grid->Value(1).ToString(), "Open");
  EXPECT_EQ(grid->CellValue(3, 2).ToString(), "Speichern");
  EXPECT_EQ(grid->Call("Value", Args{Variant(2)}).ToString(), "Öffnen");
  EXPECT_EQ(ErrorNumberOf([&] { grid->CellValue(4, 1); }), 380);
}

TEST_F(GridTest, ChangingTheCurrentRowRaisesRowColChangeWithTheLastRow) {
  EventLog log(*grid);
  grid->Let("Row", Variant(3));
  grid->SetRow(3);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"RowColChange 1 1"});
  EXPECT_EQ(ErrorNumberOf([&] { grid->SetRow(4); }), 380);
  log.Clear();
  grid->UserSelectRow(2);
  EXPECT_EQ(log.Names(), "RowColChange Click");
}

TEST_F(GridTest, BookmarksFollowTheirRows) {
  Variant second = grid->RowBookmark(2);
  rows->DeleteRow(0);  // the table changes under the grid
  grid->Refetch();
  EXPECT_EQ(grid->RowCount(), 2);
  ASSERT_TRUE(grid->MoveToBookmark(second));
  EXPECT_EQ(grid->Row(), 1);
  EXPECT_EQ(grid->Value(1).ToString(), "Close");
  EXPECT_FALSE(grid->MoveToBookmark(Variant(999)));
}

TEST_F(GridTest, RefetchKeepsTheCurrentRowInRange) {
  grid->SetRow(3);
  rows->DeleteRow(2);
  rows->DeleteRow(1);
  grid->Refetch();
  EXPECT_EQ(grid->Row(), 1);
  grid->SetFirstRow(1);
  rows->AddRow({Variant("German"), Variant(""), Variant("English"), Variant("Print")});
  grid->Refetch();
  EXPECT_EQ(grid->RowCount(), 2);
}

TEST_F(GridTest, DeletingTheCurrentRowGoesThroughTheSourceAndCanBeCancelled) {
  grid->SetRow(2);
  {
    auto veto = grid->Events().On("BeforeDelete", [](Args& a) { a[0] = Variant(true); });
    EXPECT_FALSE(grid->DeleteCurrentRow());
    EXPECT_EQ(rows->RowCount(), 3);
  }
  EventLog log(*grid);
  EXPECT_TRUE(grid->Call("Delete").ToBool());
  EXPECT_EQ(rows->RowCount(), 2);
  EXPECT_EQ(grid->Value(1).ToString(), "Save");  // the next record now stands in row 2
  EXPECT_EQ(log.Names(), "BeforeDelete AfterDelete RowColChange");
}

TEST_F(GridTest, APersonsEditRaisesTheEditEventsAndWritesTheField) {
  EventLog log(*grid);
  EXPECT_TRUE(grid->UserEditCell(2, 2, Variant("Zumachen")));
  EXPECT_EQ(rows->Value(1, "NativeText").ToString(), "Zumachen");
  EXPECT_EQ(log.Names(), "RowColChange BeforeColEdit Change AfterColEdit");
  auto veto = grid->Events().On("BeforeColEdit", [](Args& a) { a[1] = Variant(true); });
  EXPECT_FALSE(grid->UserEditCell(2, 2, Variant("x")));
  EXPECT_EQ(rows->Value(1, "NativeText").ToString(), "Zumachen");
  grid->SetAllowEdit(false);
  EXPECT_FALSE(grid->UserEditCell(1, 1, Variant("y")));
}

TEST(MemoryRowsTest, UnknownFieldsRaiseAdosNumber) {
  MemoryRows rows({"A"});
  rows.AddRow({Variant(1)});
  EXPECT_EQ(ErrorNumberOf([&] { rows.Value(0, "B"); }), 3265);
  EXPECT_EQ(ErrorNumberOf([&] { rows.Value(1, "A"); }), 9);
  EXPECT_EQ(rows.RowOfBookmark(rows.Bookmark(0)), 0);
}

}  // namespace
}  // namespace qv::forms
