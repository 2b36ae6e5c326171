// The flex grid: its shape, the current cell, band 0's header captions and
// widths, and its members by name. A recordset bound to it is tested with the
// recordsets (platform/ado/tests/flex_grid_binding_test.cpp).
#include "platform/forms/flex_grid.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/automation/try.h"
#include "platform/forms/form_page.h"
#include "platform/forms/form_text.h"

namespace qv::forms {
namespace {

class FlexGridTest : public ::testing::Test {
 protected:
  std::shared_ptr<FormPage> page = std::make_shared<FormPage>("Message");
  std::shared_ptr<FlexGrid> grid = page->Add<FlexGrid>("grdChanges");
};

TEST_F(FlexGridTest, AnObjectThatIsNoRecordsetLeavesTheGridAsItWas) {
  grid->SetTextMatrix(1, 1, "kept");
  auto notRows = std::make_shared<FormPage>("NoRows");
  EXPECT_NE(ErrorNumberOf([&] { grid->SetDataSource(Variant(ObjectPtr(notRows))); }), 0);
  EXPECT_EQ(grid->TextMatrix(1, 1), "kept");
  EXPECT_TRUE(grid->DataSource().IsNothing());
}

TEST_F(FlexGridTest, ReshapingKeepsTheCellsThatStayAndTheCurrentCellInside) {
  grid->SetCols(3);
  grid->SetRows(4);
  grid->SetTextMatrix(3, 2, "corner");
  grid->SetRow(3);
  grid->SetCol(2);
  EXPECT_EQ(grid->Text(), "corner");
  grid->SetTextMatrix(1, 1, "inner");
  grid->SetRows(2);
  grid->SetCols(2);
  EXPECT_EQ(grid->Row(), 1);
  EXPECT_EQ(grid->Col(), 1);
  EXPECT_EQ(grid->Text(), "inner");
}

TEST_F(FlexGridTest, CellsAndBandsOutsideTheGridRaise) {
  struct FlexGridBad {
    const char* what;
    std::function<void()> act;
    std::int32_t number;
  };
  const std::vector<FlexGridBad> cases{
      {"row past the last", [&] { grid->SetRow(2); }, 30009},
      {"negative column", [&] { grid->SetCol(-1); }, 30010},
      {"cell past the last column", [&] { grid->TextMatrix(0, 2); }, 381},
      {"band 1", [&] { grid->SetColHeader(1, true); }, 381},
      {"width below -1", [&] { grid->SetColWidth(0, -2); }, 380},
      {"negative rows", [&] { grid->SetRows(-1); }, 380},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorNumberOf(c.act), c.number) << c.what;
}

TEST_F(FlexGridTest, ItsMembersByNameAreThoseAFormScriptUses) {
  const Variant g{ObjectPtr(grid)};
  LetMember(g, "Cols", Variant::Long(3));
  LetMember(g, "Rows", Variant::Long(4));
  Args band{Variant::Long(0)};
  grid->Let("ColHeader", band, Variant::Long(1));
  Args header{Variant::Long(0), Variant::Long(2)};
  grid->Let("ColHeaderCaption", header, Variant("New Value"));
  Args width{Variant::Long(2), Variant::Long(0)};
  grid->Let("ColWidth", width, Variant::Long(7000));
  LetMember(g, "Row", Variant::Long(3));
  LetMember(g, "Col", Variant::Long(2));
  LetMember(g, "Text", Variant("Smith"));
  EXPECT_EQ(grid->ColHeaderCaption(0, 2), "New Value");
  EXPECT_EQ(grid->ColWidth(2, 0), 7000);
  EXPECT_TRUE(grid->ColHeader(0));
  EXPECT_EQ(grid->TextMatrix(3, 2), "Smith");
  EXPECT_EQ(CallMember(g, "TextMatrix", {Variant::Long(0), Variant::Long(2)}).ToString(), "New Value");
  CallMember(g, "ClearStructure");
  EXPECT_EQ(grid->TextMatrix(3, 2), "");
}

TEST_F(FlexGridTest, AFormPageMakesItByItsKindName) {
  Variant added = CallMember(page->Get("Controls"), "Add", {Variant("MSHFlexGrid"), Variant("grdFieldChanges")});
  EXPECT_EQ(TypeNameOf(added), "MSHFlexGrid");
}

// The grid as the console shows it: the header row, then each row, the
// current one marked; a column made 0 wide is hidden.
TEST_F(FlexGridTest, TheConsoleShowsTheHeaderAndEveryRow) {
  grid->SetCols(3);
  grid->SetRows(3);
  const char* cells[3][3] = {{"Field", "Old Value", "New Value"}, {"Title", "", "Dr"}, {"Phone", "1", "2"}};
  for (long r = 0; r < 3; ++r) {
    for (long c = 0; c < 3; ++c) grid->SetTextMatrix(r, c, cells[r][c]);
  }
  grid->SetRow(2);
  EXPECT_EQ(DescribeControl(*grid),
            "grdChanges grid: columns Field | Old Value | New Value\n    #1   Title |  | Dr\n    #2 > Phone | 1 | 2");
  grid->SetColWidth(1, 0);
  EXPECT_EQ(DescribeControl(*grid), "grdChanges grid: columns Field | New Value\n    #1   Title | Dr\n    #2 > Phone | 2");
  grid->SetRows(1);
  EXPECT_EQ(DescribeControl(*grid), "grdChanges grid: columns Field | New Value");
}

}  // namespace
}  // namespace qv::forms
