/*
 * Fills a grid with the recorded field changes held in an XML text. The rows are read, filtered
 * and reloaded as a smaller recordset, which is bound to the grid before its columns are laid out.
 * The column text comes in two forms: descriptive lines, for which the grid is unbound and filled
 * cell by cell, or a comma-separated list of widths, which keeps the binding. Grid calls are tried
 * one by one, so a property the grid refuses does not stop the rest.
 */
#include "addin/items/field_change_view.h"

#include <cstddef>
#include <memory>
#include <vector>

#include "addin/links/field_change_rows.h"
#include "addin/runtime/tag_parser.h"
#include "platform/ado/field_def.h"
#include "platform/ado/recordset.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::items {

// One line describes one column, in grid order, as label=value pairs parted by semicolons. The
// FieldName label is also what marks a text as this form rather than a width list.
const char* const kFieldChangeDefaultColumns =
    "FieldName=OutlookFieldName;DisplayName=Field;Width=2400\n"
    "FieldName=OldValue;DisplayName=Old Value;Width=3200\n"
    "FieldName=NewValue;DisplayName=New Value;Width=3200\n"
    "FieldName=Action;DisplayName=Action;Width=800\n";

namespace {

// The link fields' own changes are the system's bookkeeping, not the
// user's: the view leaves them out.
constexpr const char* kFieldChangeViewFilter = "OutlookFieldName <> 'qvRS' and OutlookFieldName <> 'Links'";
// Widths beyond the eighth are ignored.
constexpr std::size_t kFieldChangeWidthListColumns = 8;

struct FieldChangeColumn {
  std::string field;
  std::string caption;
  // -1 stands for no width given, and such a column is not filled. A width of 0 is a real value
  // and is applied.
  double width = -1;
};

void LetIndexed(const Variant& target, const char* name, Args args, const Variant& value) {
  Target(target).Let(name, args, value);
}

// The second label is an alternative spelling, read only when the first yields empty text.
std::string FieldChangeEntry(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes, const std::string& line,
                             const char* label, const char* otherLabel) {
  std::string value = modQVL::GetValueFromDelim(tracer, boxes, line, label).Text();
  if (value.empty()) value = modQVL::GetValueFromDelim(tracer, boxes, line, otherLabel).Text();
  return value;
}

// Takes both line endings and drops blank lines, so "a\r\n\r\nb" gives "a" and "b". A blank line
// therefore takes up no grid column.
std::vector<std::string> FieldChangeLines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::string line : vb::Split(text, "\n")) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!vb::Trim(line).empty()) lines.push_back(line);
  }
  return lines;
}

// The comparison ignores case. `index` is written only on a match, so it means nothing after a
// false result.
bool FieldChangeHasField(const ado::Recordset& rows, const std::string& name, std::size_t& index) {
  const auto& defs = rows.Definitions();
  for (std::size_t i = 0; i < defs.size(); ++i) {
    if (vb::StrComp(defs[i].name, name, vb::CompareMode::Text) == 0) {
      index = i;
      return true;
    }
  }
  return false;
}

void LayOutByWidths(const Variant& grid, const std::string& widths) {
  const std::vector<std::string> parts = vb::Split(widths, ",");
  // "2400,3200" sets column 0 to 2400 and column 1 to 3200. Each width has its own Try, so one
  // refused column leaves the others to be set.
  for (std::size_t i = 0; i < parts.size() && i < kFieldChangeWidthListColumns; ++i) {
    Try([&] {
      LetIndexed(grid, "ColWidth", {Variant::Long(static_cast<std::int32_t>(i)), Variant::Long(0)},
                 Variant(vb::Val(parts[i])));
    });
  }
}

void LayOutByLines(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes, const Variant& grid,
                   ado::Recordset& rows, const std::string& text) {
  std::vector<FieldChangeColumn> columns;
  for (const std::string& line : FieldChangeLines(text)) {
    FieldChangeColumn column;
    column.field = FieldChangeEntry(tracer, boxes, line, "FieldName", "ColumnName");
    column.caption = FieldChangeEntry(tracer, boxes, line, "DisplayName", "ColumnCaption");
    // A column without a caption is headed by its field name.
    if (column.caption.empty()) column.caption = column.field;
    const std::string width = FieldChangeEntry(tracer, boxes, line, "Width", "ColumnWidth");
    column.width = width.empty() ? -1 : vb::Val(width);
    columns.push_back(column);
  }
  const long records = rows.RecordCount();
  // The binding and the old structure go first, since the grid is then sized and filled by hand.
  // Three column lines and five records make 3 columns and 6 rows, the extra one for the header.
  Try([&] { Target(grid).Set("DataSource", Variant::Nothing()); });
  Try([&] { CallMember(grid, "ClearStructure"); });
  Try([&] { LetIndexed(grid, "ColHeader", {Variant::Long(0)}, Variant::Long(1)); });
  Try([&] { LetMember(grid, "Cols", Variant::Long(static_cast<std::int32_t>(columns.size()))); });
  Try([&] { LetMember(grid, "Rows", Variant::Long(static_cast<std::int32_t>(records + 1))); });
  for (std::size_t c = 0; c < columns.size(); ++c) {
    const FieldChangeColumn& column = columns[c];
    std::size_t field = 0;
    // A line that names no field of the rows, or has no width, is left out.
    if (column.field.empty() || column.width == -1 || !FieldChangeHasField(rows, column.field, field)) continue;
    // The grid column is the line's position in the text, not a count of the lines kept. If the
    // second of three lines is skipped, the third still fills column 2 and column 1 stays
    // unfilled.
    const Variant col = Variant::Long(static_cast<std::int32_t>(c));
    Try([&] { LetIndexed(grid, "ColHeaderCaption", {Variant::Long(0), col}, Variant(column.caption)); });
    Try([&] { LetIndexed(grid, "ColWidth", {col, Variant::Long(0)}, Variant(column.width)); });
    // Without records there is only a header to set, and moving to the first row of an empty
    // recordset is avoided.
    if (records <= 0) continue;
    // Row 0 holds the captions, so the records start at row 1.
    long row = 1;
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext(), ++row) {
      const Variant value = rows.Value(field);
      Try([&] {
        // Text goes to the cell that Row and Col select, so both must be set before it. Null and
        // empty values are written as empty text.
        LetMember(grid, "Row", Variant::Long(static_cast<std::int32_t>(row)));
        LetMember(grid, "Col", col);
        LetMember(grid, "Text", Variant(value.IsNull() || value.IsEmpty() ? std::string() : value.Text()));
      });
    }
  }
}

}  // namespace

bool FieldChangeColumnsAreLines(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes,
                                const std::string& columns) {
  return !FieldChangeEntry(tracer, boxes, columns, "FieldName", "ColumnName").empty();
}

bool ShowFieldChanges(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes, const Variant& grid,
                      const std::string& xml, const std::string& columns) {
  // Set only once reading, filtering and reloading have all succeeded. A null pointer thus covers
  // any failure among them, and the method returns false before it touches the grid.
  std::shared_ptr<ado::Recordset> shown;
  Try([&] {
    auto rows = links::ReadChangeRows(xml);
    rows->SetFilter(Variant(kFieldChangeViewFilter));
    // Saved with the filter set, only the rows it shows remain.
    shown = ado::Recordset::FromXmlString(rows->SaveToString());
  });
  if (!shown) return false;
  Try([&] { Target(grid).Set("DataSource", Variant(std::static_pointer_cast<Object>(shown))); });
  Try([&] {
    const Variant width = GetMember(grid, "Width");
    const Variant tagged = modQVL::GetValueFromDelim(tracer, boxes, GetMember(grid, "Tag").Text(), "Width", width);
    LetMember(grid, "Width", Variant(vb::Val(tagged.Text())));
  });
  if (FieldChangeColumnsAreLines(tracer, boxes, columns)) {
    LayOutByLines(tracer, boxes, grid, *shown, columns);
  } else {
    LayOutByWidths(grid, columns);
  }
  return true;
}

}  // namespace qv::items
