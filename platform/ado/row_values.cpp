#include "platform/ado/row_store.h"
#include "platform/ado/rowset_xml_scan.h"

namespace qv::ado {

void RowValueBlock::Take(std::size_t row, std::vector<Variant>& out) {
  out.clear();
  out.reserve(columns.size());
  for (const Column& c : columns) {
    if (!c.text) {
      out.push_back(std::move(others[row * otherColumns + c.slot]));
      continue;
    }
    const TextCell cell = texts[row * textColumns + c.slot];
    if (cell.size == TextCell::kNullText) {
      out.emplace_back(Variant::Null());
    } else if (cell.size & TextCell::kEscapedText) {
      std::string text;
      DecodeAttributeText(TextOf(cell), &text);  // checked when the row was read
      out.emplace_back(std::move(text));
    } else {
      out.emplace_back(TextOf(cell));
    }
  }
}

}  // namespace qv::ado
