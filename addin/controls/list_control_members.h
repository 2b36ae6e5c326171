#pragma once
// The members of a list box or combo box that the list loaders use, reached
// by name: the loaders fill Forms 2.0 controls, window-form controls and the
// command bars' combo boxes alike, and a member a control lacks (a command
// bar combo box has no Column) raises, which the loaders take as a step to
// skip.
#include <string>

#include "platform/automation/variant.h"

namespace qv::controls {

std::string ListText(const Variant& control);
void SetListText(const Variant& control, const std::string& text);
void ClearList(const Variant& control);
void AddListRow(const Variant& control, const Variant& text);
long ListRowCount(const Variant& control);
long ListCurrentRow(const Variant& control);
void SetListCurrentRow(const Variant& control, long row);
// Column(column, row) of the control; column 0 is the text shown.
Variant ListCell(const Variant& control, long column, long row);
void SetListCell(const Variant& control, long column, long row, const Variant& value);
void SetListSelected(const Variant& control, long row, bool selected);

}  // namespace qv::controls
