#pragma once
// ADO's XML persistence format (adPersistXML): the rowset schema
// (namespaces s, dt, rs and z; s:Schema with s:ElementType, s:AttributeType
// and s:datatype) followed by rs:data with z:row elements, pending changes
// in rs:insert, rs:update (rs:original plus the changed row) and rs:delete.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ado/field_def.h"
#include "platform/ado/row_store.h"

namespace qv::ado {

// Input larger than this is refused before it is parsed.
constexpr std::size_t kMaxRowsetXmlBytes = std::size_t{256} * 1024 * 1024;

struct ParsedRowset {
  std::vector<FieldDef> fields;
  // Values, state and (for updated and deleted rows) original values; the
  // recordset takes the rows as they are (ShareRowBlock, keeping `block`).
  std::vector<Row> rows;
  // Where the values of the rows of rs:data still are (RowValues); null when
  // there are none. It must outlive the rows.
  std::shared_ptr<RowValueBlock> block;
  // The rows were read straight from the text (RowTextScanner), only the
  // rest of the document by the XML parser.
  bool readFromText = false;
};

// Documents whose rows are as ADO writes them have their rows read straight
// from the text; others (and every document, with ParserOnly, which is
// there to compare the two) are read whole by the XML parser. Both read a
// document alike.
enum class RowsetReading { FromTextWherePossible, ParserOnly };

// Reads persisted XML (UTF-8 or UTF-16 with its byte order mark). Refuses
// documents with a DOCTYPE (no DTD is read and no entity expanded) and input
// over kMaxRowsetXmlBytes. Any fault raises 0x80004005 "Recordset cannot be
// created. Source XML is incomplete or invalid." with the reason appended;
// `origin` (a path, "stream", "string") names the input in that message.
ParsedRowset ParseRowsetXml(std::string_view xml, const std::string& origin);
// The same, taking the text (a file's, a stream's) rather than copying it:
// the rows' text values stay in it, in the parsed rowset's block.
ParsedRowset ParseOwnedRowsetXml(std::string xml, const std::string& origin,
                                 RowsetReading reading = RowsetReading::FromTextWherePossible);

// How two read rowsets differ (fields, rows, their states, values and
// original values); empty when they do not. For checking that both ways of
// reading a document read it alike.
std::string RowsetDifference(const ParsedRowset& a, const ParsedRowset& b);

// Writes rows as ADO does: unmodified rows as z:row under rs:data, rows of
// the other states inside rs:insert, rs:update and rs:delete. Text is UTF-8.
std::string WriteRowsetXml(const std::vector<FieldDef>& fields, const std::vector<const Row*>& rows);

}  // namespace qv::ado
