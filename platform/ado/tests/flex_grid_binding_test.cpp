// The flex grid of the forms bound to a recordset: the recordset is copied
// into its cells. It lives with the recordsets because the forms are listed
// before them: the grid reads its data source late-bound and knows no
// recordset.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ado/fields.h"
#include "platform/ado/recordset.h"
#include "platform/forms/flex_grid.h"
#include "platform/forms/form_page.h"

namespace qv::ado {
namespace {

class FlexGridBindingTest : public ::testing::Test {
 protected:
  // Two fields, the rows given (a Null value in a row stays an empty cell).
  std::shared_ptr<Recordset> Rows(const std::vector<std::pair<Variant, Variant>>& rows) {
    auto rs = Recordset::Create();
    rs->Fields().Append("Field", adVarChar, 120, adFldIsNullable);
    rs->Fields().Append("Count", adInteger);
    rs->Open();
    for (const auto& [field, count] : rows) {
      rs->AddNew();
      rs->SetValue(0, field);
      rs->SetValue(1, count);
      rs->Update();
    }
    return rs;
  }
  std::shared_ptr<forms::FormPage> page = std::make_shared<forms::FormPage>("Message");
  std::shared_ptr<forms::FlexGrid> grid = page->Add<forms::FlexGrid>("grdChanges");
};

TEST_F(FlexGridBindingTest, ABoundRecordsetFillsRowZeroWithItsFieldsAndTheRowsBelowWithItsRecords) {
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

TEST_F(FlexGridBindingTest, AnEmptyRecordsetLeavesOnlyTheHeaderRow) {
  grid->SetDataSource(Variant(ObjectPtr(Rows({}))));
  EXPECT_EQ(grid->Rows(), 1);
  EXPECT_EQ(grid->ColHeaderCaption(0, 1), "Count");
}

TEST_F(FlexGridBindingTest, UnbindingKeepsTheCellsAndClearStructureEmptiesThemAndTheLayout) {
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

}  // namespace
}  // namespace qv::ado
