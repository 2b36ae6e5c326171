#pragma once
// The view of a field-change history item: its change rows ("qvXML") shown
// in the grid "grdFieldChanges" of its form, laid out by a column-set text.
//
// The column-set text takes one of two forms:
// - a list of column widths, "0,3800,0,7000": width i goes to column i (the
//   change rows' own order, MessageID first); at most eight are read, and a
//   column the list does not reach keeps its width;
// - lines, one a column, each a ";" list of "FieldName" (or "ColumnName":
//   the change-row field shown), "DisplayName" (or "ColumnCaption": its
//   header, the field's name by default) and "Width" (or "ColumnWidth"; -1,
//   the default, leaves the column out): the grid is laid out afresh, one
//   column a line, one row a change.
#include <string>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "platform/automation/variant.h"

namespace qv::items {

// The layout the history's window uses when the parameter names none: the
// changed field, its old and new value and whether the item was added or
// edited.
extern const char* const kFieldChangeDefaultColumns;

// Whether a column-set text is in the line form (it names a field).
bool FieldChangeColumnsAreLines(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes,
                                const std::string& columns);

// Shows the change rows `xml` in `grid` without the rows of the link fields
// ("qvRS", "Links"), the grid's width from its Tag ("Width=9000"), laid out
// by `columns`. The rows are read as the untrusted text they are
// (links::ReadChangeRows): text that is not a persisted row set leaves the
// grid as the form has it. Each later step runs on its own; one that fails
// leaves its part of the grid as it was. Answers whether the rows were shown.
bool ShowFieldChanges(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes, const Variant& grid,
                      const std::string& xml, const std::string& columns);

}  // namespace qv::items
