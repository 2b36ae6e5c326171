#include "platform/forms/flex_grid.h"

#include <utility>

#include "platform/automation/object.h"
#include "platform/forms/errors.h"

namespace qv::forms {

namespace {

constexpr std::int32_t kFlexInvalidRow = 30009;
constexpr std::int32_t kFlexInvalidCol = 30010;

std::string FlexCellText(const Variant& value) {
  if (value.IsNull() || value.IsEmpty()) return {};
  return value.Text();
}

}  // namespace

void FlexGrid::SetRows(long rows) {
  if (rows < 0) RaiseForms(ferr::InvalidPropertyValue, Name(), "Rows");
  cells_.resize(static_cast<std::size_t>(rows), std::vector<std::string>(static_cast<std::size_t>(cols_)));
  if (row_ >= rows) row_ = rows > 0 ? rows - 1 : 0;
}

void FlexGrid::SetCols(long cols) {
  if (cols < 0) RaiseForms(ferr::InvalidPropertyValue, Name(), "Cols");
  cols_ = cols;
  for (auto& row : cells_) row.resize(static_cast<std::size_t>(cols));
  widths_.resize(static_cast<std::size_t>(cols), -1);
  if (col_ >= cols) col_ = cols > 0 ? cols - 1 : 0;
}

void FlexGrid::CheckCell(long row, long col) const {
  if (row < 0 || row >= Rows() || col < 0 || col >= cols_) RaiseForms(ferr::InvalidPropertyArrayIndex, Name());
}

void FlexGrid::CheckBand(long band) {
  if (band != 0) RaiseForms(ferr::InvalidPropertyArrayIndex, "MSHFlexGrid", "Only band 0 is kept");
}

const std::string& FlexGrid::TextMatrix(long row, long col) const {
  CheckCell(row, col);
  return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

void FlexGrid::SetTextMatrix(long row, long col, std::string text) {
  CheckCell(row, col);
  cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = std::move(text);
}

void FlexGrid::SetRow(long row) {
  if (row < 0 || row >= Rows()) qv::Raise(kFlexInvalidRow, Name(), "Invalid Row value");
  row_ = row;
}

void FlexGrid::SetCol(long col) {
  if (col < 0 || col >= cols_) qv::Raise(kFlexInvalidCol, Name(), "Invalid Col value");
  col_ = col;
}

bool FlexGrid::ColHeader(long band) const {
  CheckBand(band);
  return colHeader_;
}

void FlexGrid::SetColHeader(long band, bool on) {
  CheckBand(band);
  colHeader_ = on;
}

const std::string& FlexGrid::ColHeaderCaption(long band, long col) const {
  CheckBand(band);
  return TextMatrix(0, col);
}

void FlexGrid::SetColHeaderCaption(long band, long col, std::string caption) {
  CheckBand(band);
  SetTextMatrix(0, col, std::move(caption));
}

double FlexGrid::ColWidth(long col, long band) const {
  CheckBand(band);
  if (col < 0 || col >= cols_) RaiseForms(ferr::InvalidPropertyArrayIndex, Name());
  return widths_[static_cast<std::size_t>(col)];
}

void FlexGrid::SetColWidth(long col, double width, long band) {
  CheckBand(band);
  if (col < 0 || col >= cols_) RaiseForms(ferr::InvalidPropertyArrayIndex, Name());
  if (width < -1) RaiseForms(ferr::InvalidPropertyValue, Name(), "ColWidth");
  widths_[static_cast<std::size_t>(col)] = width;
}

void FlexGrid::ClearStructure() {
  for (auto& row : cells_) {
    for (auto& cell : row) cell.clear();
  }
  for (auto& width : widths_) width = -1;
  colHeader_ = false;
}

void FlexGrid::SetDataSource(const Variant& recordset) {
  if (!recordset.IsObject() || recordset.IsNothing()) {
    dataSource_ = Variant::Nothing();
    return;
  }
  // Read whole before anything changes: a recordset that cannot be read
  // leaves the grid as it was.
  const Variant fields = GetMember(recordset, "Fields");
  const long fieldCount = GetMember(fields, "Count").ToLong();
  std::vector<std::string> names;
  for (long i = 0; i < fieldCount; ++i) {
    names.push_back(GetMember(CallMember(fields, "Item", {Variant::Long(i)}), "Name").ToString());
  }
  std::vector<std::vector<std::string>> records;
  if (GetMember(recordset, "RecordCount").ToLong() > 0) {
    CallMember(recordset, "MoveFirst");
    while (!GetMember(recordset, "EOF").ToBool()) {
      std::vector<std::string> record;
      for (long i = 0; i < fieldCount; ++i) {
        record.push_back(FlexCellText(GetMember(CallMember(fields, "Item", {Variant::Long(i)}), "Value")));
      }
      records.push_back(std::move(record));
      CallMember(recordset, "MoveNext");
    }
  }
  cells_.assign(1, std::move(names));
  for (auto& record : records) cells_.push_back(std::move(record));
  cols_ = fieldCount;
  widths_.assign(static_cast<std::size_t>(fieldCount), -1);
  row_ = Rows() > 1 ? 1 : 0;
  col_ = 0;
  dataSource_ = recordset;
}

const MemberTable& FlexGrid::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Inherit(CommonMembers());
    t.Property<FlexGrid>("Rows", [](FlexGrid& g) { return Variant::Long(g.Rows()); },
                         [](FlexGrid& g, const Variant& v) { g.SetRows(ToLongProperty(v, g, "Rows")); });
    t.Property<FlexGrid>("Cols", [](FlexGrid& g) { return Variant::Long(g.Cols()); },
                         [](FlexGrid& g, const Variant& v) { g.SetCols(ToLongProperty(v, g, "Cols")); });
    t.Property<FlexGrid>("Row", [](FlexGrid& g) { return Variant::Long(g.Row()); },
                         [](FlexGrid& g, const Variant& v) { g.SetRow(ToLongProperty(v, g, "Row")); });
    t.Property<FlexGrid>("Col", [](FlexGrid& g) { return Variant::Long(g.Col()); },
                         [](FlexGrid& g, const Variant& v) { g.SetCol(ToLongProperty(v, g, "Col")); });
    t.Property<FlexGrid>("Text", [](FlexGrid& g) { return Variant(g.Text()); },
                         [](FlexGrid& g, const Variant& v) { g.SetText(FlexCellText(v)); });
    t.IndexedProperty<FlexGrid>(
        "TextMatrix",
        [](FlexGrid& g, Args& a) {
          return Variant(g.TextMatrix(Arg(a, 0, Variant::Long(0)).ToLong(), Arg(a, 1, Variant::Long(0)).ToLong()));
        },
        [](FlexGrid& g, Args& a, const Variant& v) {
          g.SetTextMatrix(Arg(a, 0, Variant::Long(0)).ToLong(), Arg(a, 1, Variant::Long(0)).ToLong(), FlexCellText(v));
        });
    t.IndexedProperty<FlexGrid>(
        "ColHeader", [](FlexGrid& g, Args& a) { return Variant::Long(g.ColHeader(Arg(a, 0, Variant::Long(0)).ToLong()) ? 1 : 0); },
        [](FlexGrid& g, Args& a, const Variant& v) {
          g.SetColHeader(Arg(a, 0, Variant::Long(0)).ToLong(), ToLongProperty(v, g, "ColHeader") != 0);
        });
    t.IndexedProperty<FlexGrid>(
        "ColHeaderCaption",
        [](FlexGrid& g, Args& a) {
          return Variant(g.ColHeaderCaption(Arg(a, 0, Variant::Long(0)).ToLong(), Arg(a, 1, Variant::Long(0)).ToLong()));
        },
        [](FlexGrid& g, Args& a, const Variant& v) {
          g.SetColHeaderCaption(Arg(a, 0, Variant::Long(0)).ToLong(), Arg(a, 1, Variant::Long(0)).ToLong(), FlexCellText(v));
        });
    t.IndexedProperty<FlexGrid>(
        "ColWidth",
        [](FlexGrid& g, Args& a) {
          return Variant(g.ColWidth(Arg(a, 0, Variant::Long(0)).ToLong(), Arg(a, 1, Variant::Long(0)).ToLong()));
        },
        [](FlexGrid& g, Args& a, const Variant& v) {
          g.SetColWidth(Arg(a, 0, Variant::Long(0)).ToLong(), ToDoubleProperty(v, g, "ColWidth"),
                        Arg(a, 1, Variant::Long(0)).ToLong());
        });
    t.ObjectProperty<FlexGrid>("DataSource", [](FlexGrid& g) { return g.DataSource(); },
                               [](FlexGrid& g, const Variant& v) { g.SetDataSource(v); });
    t.Method<FlexGrid>("ClearStructure", [](FlexGrid& g, Args&) {
      g.ClearStructure();
      return Variant();
    });
    return t;
  }();
  return table;
}

}  // namespace qv::forms
