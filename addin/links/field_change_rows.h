#pragma once
// The change rows of a field-change history item ("qvXML"): one row per
// written change in a recordset of twelve fixed columns, persisted as XML.
// The outside engine that ripples changes and the history's grid both read
// the columns by name and by position, so the layout below is a file format:
// its order, types and sizes never change. The synchronisation offers the
// same empty recordset to scripts (ClientObject.CreateRippleRecordSet).
#include <cstddef>
#include <memory>
#include <string>

#include "platform/ado/recordset.h"

namespace qv::links {

// One column of the change rows.
struct ChangeRowColumn {
  const char* name;
  int type;          // the ADO data type
  long definedSize;  // 0 where the type has its own size
};

inline constexpr std::size_t kChangeRowColumnCount = 12;
// The columns in their fixed order.
const ChangeRowColumn (&ChangeRowColumns())[kChangeRowColumnCount];
// The places of the columns a history writer fills, in that order.
enum ChangeRowColumnIndex : std::size_t {
  kChangeRowMessageID = 0,
  kChangeRowStoreID = 1,
  kChangeRowFieldName = 2,
  kChangeRowOldValue = 3,
  kChangeRowNewValue = 4,
  kChangeRowAction = 5,
  kChangeRowItemType = 9,
  kChangeRowNewItem = 11,
};

// A new, empty, open recordset with the twelve columns, appended in order
// with unspecified attributes.
std::shared_ptr<ado::Recordset> NewChangeRows();

// Text for a column of `width` characters: as it is when it fits, else its
// first characters followed by "...", the whole `width` long, so a reader
// sees that the value was cut. The full value stays on the changed item.
std::string FitChangeText(const std::string& text, long width);
inline constexpr const char* kChangeTextCutMark = "...";

// The largest "qvXML" text the history reads back: far above what a history
// item's rows take (each row is at most a few kilobytes), far below what
// would let a damaged or hostile item exhaust memory.
inline constexpr std::size_t kChangeRowsMaxText = 4u << 20;

// Reads change rows persisted as XML, as found on a history item that anyone
// with access to the folder may have written: text over kChangeRowsMaxText,
// a document with a DTD, malformed XML, or rows without the twelve columns
// in their order raise 0x80004005 with the reason, and nothing is read.
std::shared_ptr<ado::Recordset> ReadChangeRows(const std::string& xml);

}  // namespace qv::links
