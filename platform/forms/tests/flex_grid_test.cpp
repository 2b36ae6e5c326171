// The flex grid: a recordset copied into its cells, its shape, the current
// cell, band 0's header captions and widths, and its members by name.
#include "platform/forms/flex_grid.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ado/fields.h"
#include "platform/ado/recordset.h"
#include "platform/automation/try.h"
#include "platform/forms/form_page.h"

namespace qv::forms {
namespace {

class FlexGridTest : public ::testing::Test {
 protected:
  // Two fields, the rows given (a Null value in a row stays an empty cell).
  std::shared_ptr<ado::Recordset> Rows(const std::vector<std::pair<Variant, Variant>>& rows) {
    auto rs = ado::Recordset::Create();
    rs->Fields().Append("Field", ado::adVarChar, 120, ado::adFldIsNullable);
    rs->Fields().Append("Count", ado::adInteger);
    rs->Open();
    for (const auto& [field, count] : rows) {
      rs->AddNew();
      rs->SetValue(0, field);
      rs->SetValue(1, count);
      rs->Update();
    }
    return rs;
  }
  std::shared_ptr<FormPage> page = std::make_shared<FormPage>("Message");
  std::shared_ptr<FlexGrid> grid = page->Add<FlexGrid>("grdChanges");
};

TEST_F(FlexGridTest, ABoundRecordsetFillsRowZeroWithItsFieldsAndTheRowsBelowWithItsRecords) {
  auto rs = Rows({{Variant("Email1Address"), Variant::Long(3)}, {Variant::Null(), Variant::Long(7)}});
  grid->Set("DataSource", Variant(ObjectPtr(rs)));
  EXPECT_EQ(grid->Rows(), 3);
  EXPECT_EQ(grid->Cols(), 2);
  const std::vector<std::vector<std::string>> expected{{"Field", "Count"}, {"Email1Address", "3"}, {"", "7"}};
  for (long r = 0; r < 3; ++r) {
    for (long c = 0; c < 2; ++c) EXPECT_EQ(grid->TextMatrix(r, c), expected[r][c]) << r << "," << c;
  }
  EXPECT_EQ(grid->Get("DataSource").AsObject(), ObjectPtr(rs));
}

TEST_F(FlexGridTest, AnEmptyRecordsetLeavesOnlyTheHeaderRow) {
  grid->SetDataSource(Variant(ObjectPtr(Rows({}))));
  EXPECT_EQ(grid->Rows(), 1);
  EXPECT_EQ(grid->ColHeaderCaption(0, 1), "Count");
}

TEST_F(FlexGridTest, AnObjectThatIsNoRecordsetLeavesTheGridAsItWas) {
  grid->SetTextMatrix(1, 1, "kept");
  auto notRows = std::make_shared<FormPage>("NoRows");
  EXPECT_NE(ErrorNumberOf([&] { grid->SetDataSource(Variant(ObjectPtr(notRows))); }), 0);
  EXPECT_EQ(grid->TextMatrix(1, 1), "kept");
  EXPECT_TRUE(grid->DataSource().IsNothing());
}

TEST_F(FlexGridTest, UnbindingKeepsTheCellsAndClearStructureEmptiesThemAndTheLayout) {
  grid->SetDataSource(Variant(ObjectPtr(Rows({{Variant("Subject"), Variant::Long(1)}}))));
  grid->SetColWidth(1, 900);
  grid->SetColHeader(0, true);
  grid->SetDataSource(Variant::Nothing());
  EXPECT_TRUE(grid->DataSource().IsNothing());
  EXPECT_EQ(grid->TextMatrix(1, 0), "Subject");
  grid->ClearStructure();
  EXPECT_EQ(grid->TextMatrix(1, 0), "");
  EXPECT_EQ(grid->ColWidth(1), -1);
  EXPECT_FALSE(grid->ColHeader(0));
  EXPECT_EQ(grid->Rows(), 2);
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

}  // namespace
}  // namespace qv::forms
