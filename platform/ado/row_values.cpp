/*
 * Turns a row's cells in the shared block into Variants, or reads one text value while leaving the
 * row where it is.
 */
#include "platform/ado/row_store.h"

namespace qv::ado {

void RowValueBlock::Take(std::size_t row, std::vector<Variant>& out) {
  out.clear();
  out.reserve(columns.size());
  for (const Column& c : columns) {
    if (!c.text) {
      // Cells lie row by row: with 3 other columns, row 2, slot 1 is others[7]. The move is why a
      // row can be taken only once.
      out.push_back(std::move(others[row * otherColumns + c.slot]));
      continue;
    }
    const TextCell cell = texts[row * textColumns + c.slot];
    if (cell.size == TextCell::kNullText) {
      out.emplace_back(Variant::Null());
    } else {
      out.emplace_back(TextOf(cell));
    }
  }
}

bool RowValues::TextAt(std::size_t i, std::string_view& out) const {
  if (!block_) {
    if (i >= values_.size() || !values_[i].IsString()) return false;
    out = values_[i].AsString();
    return true;
  }
  if (i >= block_->columns.size() || !block_->columns[i].text) return false;
  const TextCell cell = block_->texts[row_ * block_->textColumns + block_->columns[i].slot];
  if (cell.size == TextCell::kNullText) return false;
  // This views the block's own text, so it lasts only while the block does.
  out = block_->TextOf(cell);
  return true;
}


}  // namespace qv::ado
