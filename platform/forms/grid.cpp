#include "platform/forms/grid.h"

#include "platform/forms/errors.h"

namespace qv::forms {

namespace {
// ADO's "Item cannot be found in the collection corresponding to the requested name or ordinal."
constexpr std::int32_t kFieldNotFound = 3265;
}  // namespace

// ----- MemoryRows -----------------------------------------------------------------------

long MemoryRows::FieldIndex(std::string_view field) const {
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (EqualsNoCase(fields_[i], field)) return static_cast<long>(i);
  }
  qv::Raise(kFieldNotFound, "MemoryRows",
            "Item cannot be found in the collection corresponding to the requested name or ordinal.");
}

void MemoryRows::CheckRow(long row) const {
  if (row < 0 || row >= RowCount()) qv::Raise(err::SubscriptOutOfRange, "MemoryRows");
}

Variant MemoryRows::Value(long row, std::string_view field) const {
  CheckRow(row);
  return rows_[static_cast<std::size_t>(row)].values[static_cast<std::size_t>(FieldIndex(field))];
}

void MemoryRows::SetValue(long row, std::string_view field, const Variant& value) {
  CheckRow(row);
  rows_[static_cast<std::size_t>(row)].values[static_cast<std::size_t>(FieldIndex(field))] = value;
}

Variant MemoryRows::Bookmark(long row) const {
  CheckRow(row);
  return Variant(rows_[static_cast<std::size_t>(row)].bookmark);
}

long MemoryRows::RowOfBookmark(const Variant& bookmark) const {
  if (!bookmark.IsNumeric()) return -1;
  long b = bookmark.ToLong();
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].bookmark == b) return static_cast<long>(i);
  }
  return -1;
}

void MemoryRows::DeleteRow(long row) {
  CheckRow(row);
  rows_.erase(rows_.begin() + row);
}

long MemoryRows::AddRow(std::vector<Variant> values) {
  values.resize(fields_.size());
  rows_.push_back({nextBookmark_++, std::move(values)});
  return RowCount() - 1;
}

// ----- GridColumn -------------------------------------------------------------------------

const MemberTable& GridColumn::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<GridColumn>("Caption", [](GridColumn& c) { return Variant(c.Caption()); },
                           [](GridColumn& c, const Variant& v) { c.SetCaption(v.Text()); });
    t.Property<GridColumn>("DataField", [](GridColumn& c) { return Variant(c.DataField()); },
                           [](GridColumn& c, const Variant& v) { c.SetDataField(v.Text()); });
    t.Property<GridColumn>("Width", [](GridColumn& c) { return Variant(c.Width()); },
                           [](GridColumn& c, const Variant& v) { c.SetWidth(v.ToDouble()); });
    t.Property<GridColumn>("Visible", [](GridColumn& c) { return Variant(c.Visible()); },
                           [](GridColumn& c, const Variant& v) { c.SetVisible(v.ToBool()); });
    t.Property<GridColumn>("Key", [](GridColumn& c) { return Variant(c.Key()); },
                           [](GridColumn& c, const Variant& v) { c.SetKey(v.Text()); });
    return t;
  }();
  return table;
}

// ----- Grid ---------------------------------------------------------------------------------

void Grid::SetRowSource(std::shared_ptr<RowSource> source) {
  source_ = std::move(source);
  rowCount_ = source_ ? source_->RowCount() : 0;
  firstRow_ = 1;
  MoveTo(rowCount_ > 0 ? 1 : 0, col_);
}

void Grid::Refetch() {
  rowCount_ = source_ ? source_->RowCount() : 0;
  if (firstRow_ > std::max<long>(rowCount_, 1)) firstRow_ = std::max<long>(rowCount_, 1);
  long row = row_ > rowCount_ ? rowCount_ : row_;
  if (row == 0 && rowCount_ > 0) row = 1;
  MoveTo(row, col_);
}

std::shared_ptr<GridColumn> Grid::AddColumn(std::string caption, std::string field, double width) {
  auto c = std::make_shared<GridColumn>(std::move(caption), std::move(field), width);
  columns_.push_back(c);
  return c;
}

std::shared_ptr<GridColumn> Grid::ColumnAt(long index) const {
  if (index < 1 || index > ColumnCount()) qv::Raise(err::SubscriptOutOfRange, Name());
  return columns_[static_cast<std::size_t>(index - 1)];
}

void Grid::MoveTo(long row, long col) {
  long lastRow = row_, lastCol = col_;
  row_ = row;
  col_ = col;
  if (row != lastRow || col != lastCol) {
    Args a{Variant::Long(lastRow), Variant::Integer(lastCol)};
    Raise("RowColChange", a);
  }
}

void Grid::SetRow(long row) {
  if (row < 0 || row > rowCount_) InvalidValue("Row");
  MoveTo(row, col_);
}

void Grid::SetCol(long col) {
  if (col < 1 || col > ColumnCount()) InvalidValue("Col");
  MoveTo(row_, col);
}

void Grid::SetFirstRow(long row) {
  if (row < 1 || (row > rowCount_ && row != 1)) InvalidValue("FirstRow");
  firstRow_ = row;
}

Variant Grid::RowBookmark(long row) const {
  if (!source_ || row < 1 || row > rowCount_) InvalidValue("RowBookmark");
  return source_->Bookmark(row - 1);
}

bool Grid::MoveToBookmark(const Variant& bookmark) {
  if (!source_) return false;
  long r = source_->RowOfBookmark(bookmark);
  if (r < 0 || r >= rowCount_) return false;
  MoveTo(r + 1, col_);
  return true;
}

Variant Grid::CellValue(long row, long col) const {
  if (!source_ || row < 1 || row > rowCount_) InvalidValue("Value");
  auto column = ColumnAt(col);
  return source_->Value(row - 1, column->DataField());
}

bool Grid::DeleteCurrentRow() {
  if (!source_ || row_ < 1 || row_ > rowCount_) return false;
  Args before{Variant::Integer(0)};
  Raise("BeforeDelete", before);
  if (before[0].ToBool()) return false;
  source_->DeleteRow(row_ - 1);
  rowCount_ = source_->RowCount();
  Raise("AfterDelete");
  // The row number now names the next record (or the last when it was the last).
  long row = row_ > rowCount_ ? rowCount_ : row_;
  long last = row_;
  row_ = row;
  Args a{Variant::Long(last), Variant::Integer(col_)};
  Raise("RowColChange", a);
  return true;
}

void Grid::UserSelectRow(long row) {
  if (row < 1 || row > rowCount_) return;
  MoveTo(row, col_);
  Raise("Click");
}

bool Grid::UserEditCell(long row, long col, const Variant& value) {
  if (!allowEdit_ || !source_ || row < 1 || row > rowCount_ || col < 1 || col > ColumnCount()) return false;
  MoveTo(row, col);
  Args before{Variant::Integer(col), Variant::Integer(0)};
  Raise("BeforeColEdit", before);
  if (before[1].ToBool()) return false;
  source_->SetValue(row - 1, ColumnAt(col)->DataField(), value);
  Raise("Change");
  Args after{Variant::Integer(col)};
  Raise("AfterColEdit", after);
  return true;
}

namespace {
class GridColumnsObject : public Object {
 public:
  explicit GridColumnsObject(std::shared_ptr<Grid> g) : grid_(std::move(g)) {}
  std::string TypeName() const override { return "JSColumns"; }
  std::vector<Variant> Enumerate() override {
    std::vector<Variant> out;
    for (auto& c : grid_->Columns()) out.emplace_back(ObjectPtr(c));
    return out;
  }
  const MemberTable& Members() const override {
    static const MemberTable table = [] {
      MemberTable t;
      t.Property<GridColumnsObject>("Count", [](GridColumnsObject& o) { return Variant::Long(o.grid_->ColumnCount()); });
      t.IndexedProperty<GridColumnsObject>("Item", [](GridColumnsObject& o, Args& a) {
        ArgCount(a, 1, 1, "Item");
        Variant k = a[0].Value();
        if (k.IsNumeric()) return Variant(ObjectPtr(o.grid_->ColumnAt(k.ToLong())));
        for (auto& c : o.grid_->Columns()) {
          if (EqualsNoCase(c->Key(), k.Text()) || EqualsNoCase(c->DataField(), k.Text())) return Variant(ObjectPtr(c));
        }
        qv::Raise(err::SubscriptOutOfRange, "Columns");
      });
      t.Method<GridColumnsObject>("Add", [](GridColumnsObject& o, Args& a) {
        ArgCount(a, 0, 3, "Add");
        return Variant(ObjectPtr(o.grid_->AddColumn(Arg(a, 0, Variant("")).Text(), Arg(a, 1, Variant("")).Text(),
                                                    Arg(a, 2, Variant(1440.0)).ToDouble())));
      });
      t.Method<GridColumnsObject>("Clear", [](GridColumnsObject& o, Args& a) {
        ArgCount(a, 0, 0, "Clear");
        o.grid_->ClearColumns();
        return Variant();
      });
      t.Default("Item");
      return t;
    }();
    return table;
  }

 private:
  std::shared_ptr<Grid> grid_;
};
}  // namespace

const MemberTable& Grid::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Inherit(CommonMembers());
    t.ObjectProperty<Grid>("Columns", [](Grid& g) { return Variant(ObjectPtr(std::make_shared<GridColumnsObject>(g.Self<Grid>()))); });
    t.Property<Grid>("Row", [](Grid& g) { return Variant::Long(g.Row()); },
                     [](Grid& g, const Variant& v) { g.SetRow(ToLongProperty(v, g, "Row")); });
    t.Property<Grid>("Col", [](Grid& g) { return Variant::Long(g.Col()); },
                     [](Grid& g, const Variant& v) { g.SetCol(ToLongProperty(v, g, "Col")); });
    t.Property<Grid>("RowCount", [](Grid& g) { return Variant::Long(g.RowCount()); });
    t.Property<Grid>("FirstRow", [](Grid& g) { return Variant::Long(g.FirstRow()); },
                     [](Grid& g, const Variant& v) { g.SetFirstRow(ToLongProperty(v, g, "FirstRow")); });
    t.IndexedProperty<Grid>("RowBookmark", [](Grid& g, Args& a) {
      ArgCount(a, 1, 1, "RowBookmark");
      return g.RowBookmark(a[0].ToLong());
    });
    t.Property<Grid>("Bookmark", [](Grid& g) { return g.Bookmark(); },
                     [](Grid& g, const Variant& v) {
                       if (!g.MoveToBookmark(v)) g.InvalidValue("Bookmark");
                     });
    t.IndexedProperty<Grid>("Value", [](Grid& g, Args& a) {
      ArgCount(a, 1, 1, "Value");
      return g.Value(a[0].ToLong());
    });
    t.Property<Grid>("AllowEdit", [](Grid& g) { return Variant(g.AllowEdit()); },
                     [](Grid& g, const Variant& v) { g.SetAllowEdit(ToBoolProperty(v, g, "AllowEdit")); });
    t.Property<Grid>("AllowDelete", [](Grid& g) { return Variant(g.AllowDelete()); },
                     [](Grid& g, const Variant& v) { g.SetAllowDelete(ToBoolProperty(v, g, "AllowDelete")); });
    t.Method<Grid>("Refetch", [](Grid& g, Args&) {
      g.Refetch();
      return Variant();
    });
    t.Method<Grid>("Refresh", [](Grid& g, Args&) {
      g.Refresh();
      return Variant();
    });
    t.Method<Grid>("Delete", [](Grid& g, Args&) { return Variant(g.DeleteCurrentRow()); });
    return t;
  }();
  return table;
}

}  // namespace qv::forms
