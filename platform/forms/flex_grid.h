#pragma once
// A hierarchical flex grid ("MSHFlexGrid"): a matrix of text cells, row 0
// the fixed header row, filled from a recordset (DataSource) or cell by cell
// (Rows, Cols, Row, Col, Text). One band (0) is kept: its column header
// switch, its header captions and its column widths.
//
// Binding a recordset copies it: the columns are its fields in their order,
// row 0 holds the field names and rows 1 .. RecordCount its records, read
// from the first one on, each value as its text (Null and Empty as ""). The
// recordset is read late-bound (Fields, RecordCount, MoveFirst, EOF,
// MoveNext), so any object that answers those can be shown. DataSource
// Nothing unbinds and keeps the cells.
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/control.h"

namespace qv::forms {

class FlexGrid : public Control {
 public:
  using Control::Control;
  std::string TypeName() const override { return "MSHFlexGrid"; }
  std::string InterfaceName() const override { return "IMSHFlexGrid"; }
  const MemberTable& Members() const override;

  // ----- shape -----
  long Rows() const { return static_cast<long>(cells_.size()); }
  long Cols() const { return cols_; }
  // Rows and Cols below 0 raise 380; cells that stay keep their text.
  void SetRows(long rows);
  void SetCols(long cols);

  // ----- cells (numbered from 0; outside raises 381) -----
  const std::string& TextMatrix(long row, long col) const;
  void SetTextMatrix(long row, long col, std::string text);
  long Row() const { return row_; }
  long Col() const { return col_; }
  // Outside the grid raises 30009 (row) or 30010 (column).
  void SetRow(long row);
  void SetCol(long col);
  const std::string& Text() const { return TextMatrix(row_, col_); }
  void SetText(std::string text) { SetTextMatrix(row_, col_, std::move(text)); }

  // ----- band 0 -----
  // Bands other than 0 raise 381.
  bool ColHeader(long band) const;
  void SetColHeader(long band, bool on);
  // The caption of a column's header (row 0 of the column).
  const std::string& ColHeaderCaption(long band, long col) const;
  void SetColHeaderCaption(long band, long col, std::string caption);
  // -1 is the default width; below -1 raises 380.
  double ColWidth(long col, long band = 0) const;
  void SetColWidth(long col, double width, long band = 0);

  // ----- data -----
  // Copies the recordset as above; Nothing unbinds.
  void SetDataSource(const Variant& recordset);
  const Variant& DataSource() const { return dataSource_; }
  // Clears the cells, the header captions, the widths and the header switch;
  // the shape stays.
  void ClearStructure();

 private:
  void CheckCell(long row, long col) const;
  static void CheckBand(long band);
  std::vector<std::vector<std::string>> cells_ = std::vector<std::vector<std::string>>(2, std::vector<std::string>(2));
  long cols_ = 2;
  long row_ = 1;
  long col_ = 0;
  bool colHeader_ = false;
  std::vector<double> widths_ = std::vector<double>(2, -1);
  Variant dataSource_ = Variant::Nothing();
};

}  // namespace qv::forms
