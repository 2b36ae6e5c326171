/*
 * Builds, fills out and reads back the recordset that carries field changes, with one static
 * column table behind all of it. New rows get their fields from that table, callers take text
 * widths from it before setting values, and rows read from XML are checked against it.
 */
#include "addin/links/field_change_rows.h"

#include "platform/ado/constants.h"
#include "platform/ado/errors.h"
#include "platform/ado/fields.h"
#include "platform/automation/utf8.h"

namespace qv::links {

const ChangeRowColumn (&ChangeRowColumns())[kChangeRowColumnCount] {
  // The order has to agree with ChangeRowColumnIndex, because writers set values by place:
  // kChangeRowItemType is 9, and the tenth entry here is "ItemType".
  static const ChangeRowColumn columns[kChangeRowColumnCount] = {
      {"MessageID", ado::adVarChar, 512},       {"StoreID", ado::adVarChar, 512},
      {"OutlookFieldName", ado::adVarChar, 120}, {"OldValue", ado::adVarChar, 255},
      {"NewValue", ado::adVarChar, 255},         {"Action", ado::adVarChar, 10},
      {"CDOPropertyTag", ado::adVarChar, 80},    {"RippleChange", ado::adBoolean, 0},
      {"Status", ado::adVarChar, 30},            {"ItemType", ado::adInteger, 0},
      {"Folders", ado::adVarChar, 512},          {"NewItem", ado::adBoolean, 0},
  };
  return columns;
}

std::shared_ptr<ado::Recordset> NewChangeRows() {
  auto rows = ado::Recordset::Create();
  auto& fields = rows->Fields();
  for (const ChangeRowColumn& column : ChangeRowColumns()) {
    fields.Append(column.name, column.type, column.definedSize, ado::adFldUnspecified);
  }
  // Fields can only be appended while the recordset is closed, so opening comes last.
  rows->Open();
  return rows;
}

std::string FitChangeText(const std::string& text, long width) {
  if (width <= 0 || static_cast<long>(vb::utf8::CountChars(text)) <= width) return text;
  const std::string mark = kChangeTextCutMark;
  // The mark counts towards the width: a text of 12 characters for "Action" (10) keeps its first 7
  // and ends in "...".
  const long keep = width - static_cast<long>(mark.size());
  // Cut between characters, never inside one.
  std::size_t pos = 0;
  for (long kept = 0; kept < keep && pos < text.size(); ++kept) {
    std::size_t length = 1;
    vb::utf8::DecodeAt(text, pos, length);
    // A decoded length of 0 still moves on one byte, so the loop advances at each step.
    pos += length == 0 ? 1 : length;
  }
  return text.substr(0, pos) + mark;
}

std::shared_ptr<ado::Recordset> ReadChangeRows(const std::string& xml) {
  constexpr const char* kSource = "ReadChangeRows";
  // Checked before parsing, so an oversized text costs no parser memory.
  if (xml.size() > kChangeRowsMaxText) {
    ado::RaiseAdo(ado::err::Fail, kSource,
                  "The field changes are " + std::to_string(xml.size()) + " bytes long; at most " +
                      std::to_string(kChangeRowsMaxText) + " are read.");
  }
  // The recordset reader refuses a DTD and expands no entity.
  std::shared_ptr<ado::Recordset> rows = ado::Recordset::FromXmlString(xml);
  const auto& defs = rows->Definitions();
  // The count is compared first, so the loop never indexes past the definitions. Only names and
  // order are compared, not types or sizes.
  bool laidOut = defs.size() == kChangeRowColumnCount;
  for (std::size_t i = 0; laidOut && i < kChangeRowColumnCount; ++i) {
    laidOut = ado::SameName(defs[i].name, ChangeRowColumns()[i].name);
  }
  if (!laidOut) ado::RaiseAdo(ado::err::Fail, kSource, "The field changes do not have the columns of change rows.");
  return rows;
}

}  // namespace qv::links
