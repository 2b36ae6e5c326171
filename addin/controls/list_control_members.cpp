/*
 * Gives the list loaders typed access to a list control whose class is known only at run time.
 * Each helper turns its arguments into Variants and goes through the by-name calls, and none
 * catches an error, so callers decide which steps may fail. Rows and columns count from 0, so a
 * loader finds the row it just appended at ListRowCount - 1.
 */
#include "addin/controls/list_control_members.h"

#include "platform/automation/object.h"

namespace qv::controls {

std::string ListText(const Variant& control) {
  const Variant text = GetMember(control, "Text");
  // Null and Empty both read as empty text, so a caller needs only one test for "nothing shown".
  return text.IsNull() || text.IsEmpty() ? std::string() : text.ToString();
}

void SetListText(const Variant& control, const std::string& text) { LetMember(control, "Text", Variant(text)); }

void ClearList(const Variant& control) { CallMember(control, "Clear"); }

void AddListRow(const Variant& control, const Variant& text) { CallMember(control, "AddItem", {text}); }

long ListRowCount(const Variant& control) { return GetMember(control, "ListCount").ToLong(); }

long ListCurrentRow(const Variant& control) { return GetMember(control, "ListIndex").ToLong(); }

void SetListCurrentRow(const Variant& control, long row) {
  LetMember(control, "ListIndex", Variant::Long(static_cast<std::int32_t>(row)));
}

Variant ListCell(const Variant& control, long column, long row) {
  return GetMember(control, "Column",
                   {Variant::Long(static_cast<std::int32_t>(column)), Variant::Long(static_cast<std::int32_t>(row))});
}

void SetListCell(const Variant& control, long column, long row, const Variant& value) {
  // The indexes travel as arguments of the assignment, column first: column 1, row 4 is the second
  // column of the fifth row.
  Args args{Variant::Long(static_cast<std::int32_t>(column)), Variant::Long(static_cast<std::int32_t>(row))};
  Target(control).Let("Column", args, value);
}

void SetListSelected(const Variant& control, long row, bool selected) {
  Args args{Variant::Long(static_cast<std::int32_t>(row))};
  Target(control).Let("Selected", args, Variant(selected));
}

}  // namespace qv::controls
