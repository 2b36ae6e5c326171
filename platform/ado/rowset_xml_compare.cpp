/*
 * Compares two parsed rowsets and words the first difference found as a string, empty when there
 * is none. Field definitions go first, then the row count, then each row's state, current values
 * and original values.
 */
#include "platform/ado/rowset_xml.h"

namespace qv::ado {

namespace {

// Two Nulls match, and a Null matches nothing else. The type must agree as well, so a Long 1 and a
// Byte 1 count as different.
bool CompareSameStored(const Variant& a, const Variant& b) {
  if (a.IsNull() || b.IsNull()) return a.IsNull() == b.IsNull();
  return a.Type() == b.Type() && a == b;
}

std::string CompareValues(const std::vector<Variant>& a, const std::vector<Variant>& b, const std::string& what) {
  // Equal sizes are settled first because the loop indexes `b` by the length of `a`.
  if (a.size() != b.size()) return what + ": " + std::to_string(a.size()) + " values / " + std::to_string(b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!CompareSameStored(a[i], b[i])) return what + ", value " + std::to_string(i) + ": " + a[i].Text() + " / " + b[i].Text();
  }
  return {};
}

}  // namespace

std::string RowsetDifference(const ParsedRowset& a, const ParsedRowset& b) {
  if (a.fields.size() != b.fields.size()) {
    return std::to_string(a.fields.size()) + " fields / " + std::to_string(b.fields.size());
  }
  for (std::size_t i = 0; i < a.fields.size(); ++i) {
    const FieldDef& x = a.fields[i];
    const FieldDef& y = b.fields[i];
    if (x.name != y.name || x.type != y.type || x.definedSize != y.definedSize || x.attributes != y.attributes ||
        x.precision != y.precision || x.numericScale != y.numericScale) {
      return "field " + std::to_string(i) + ": " + x.name + " / " + y.name;
    }
  }
  if (a.rows.size() != b.rows.size()) return std::to_string(a.rows.size()) + " rows / " + std::to_string(b.rows.size());
  for (std::size_t r = 0; r < a.rows.size(); ++r) {
    const Row& x = a.rows[r];
    const Row& y = b.rows[r];
    const std::string row = "row " + std::to_string(r);
    if (x.state != y.state) return row + ": another state";
    // All() takes values still in a block out into the row, const or not, so both rowsets' blocks
    // must be alive here and the rows compared no longer read from them afterwards.
    std::string difference = CompareValues(x.values.All(), y.values.All(), row);
    if (difference.empty()) difference = CompareValues(x.original, y.original, row + " (original)");
    if (!difference.empty()) return difference;
  }
  return {};
}

}  // namespace qv::ado
