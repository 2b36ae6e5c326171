#pragma once
// The rows of an open recordset, shared by the recordset and its clones.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ado/field_def.h"
#include "platform/automation/variant.h"

namespace qv::ado {

// A row's state with regard to pending (batch) changes.
enum class RowState { Unmodified, New, Modified, Deleted };

// Where a text value of a row read from a document is: `size` bytes at
// `at` in the document's text, or (with kDecodedText set in `at`) in the
// text decoded or converted apart from it. Documents are at most 256 MiB,
// so 32 bits hold both with room for the flag.
struct TextCell {
  static constexpr std::uint32_t kNullText = 0xFFFFFFFFu;
  static constexpr std::uint32_t kDecodedText = 0x80000000u;
  std::uint32_t at = 0;
  std::uint32_t size = kNullText;  // Null
};

// Values of rows read whole from a document, kept in one block until a row
// is first used. Text of text-typed fields stays where it was found (a
// TextCell into `document` or `decoded`); values of other types are made as
// the rows are read (so a value that does not fit its type is refused
// then). Reading a table thus costs no allocation per row or per text
// value; a row that is used gets its Variants then, once.
struct RowValueBlock {
  struct Column {
    bool text = false;     // kept as text: a cell of `texts`
    std::size_t slot = 0;  // its index among the text or among the other columns
  };
  std::vector<Column> columns;
  std::size_t textColumns = 0;
  std::size_t otherColumns = 0;
  // Per row, the text columns' cells, and the other columns' values.
  std::vector<TextCell> texts;
  std::vector<Variant> others;
  // The document's text (the parser may have changed it after the cells'
  // text), and values decoded apart from it (their entities and character
  // references read) or converted by the parser from another encoding.
  // Neither changes once the rows are read.
  std::string document;
  std::string decoded;

  // The text of a cell that is not Null.
  std::string_view TextOf(TextCell cell) const {
    const std::string& in = (cell.at & TextCell::kDecodedText) ? decoded : document;
    return std::string_view(in).substr(cell.at & ~TextCell::kDecodedText, cell.size);
  }
  // Moves row `row`'s values out into `out`; each row is taken once.
  void Take(std::size_t row, std::vector<Variant>& out);
};

// A row's values by field ordinal. A row read from a document may still
// have its values in the document's block (RowValueBlock): they are made
// into Variants the first time the row is used, whether for reading or
// writing. Copying a row's values copies the Variants.
class RowValues {
 public:
  RowValues() = default;
  RowValues(std::vector<Variant> values) : values_(std::move(values)) {}
  RowValues(const RowValues& other) : values_(other.All()) {}
  RowValues(RowValues&& other) noexcept
      : values_(std::move(other.values_)), block_(std::exchange(other.block_, nullptr)), row_(other.row_) {}
  RowValues& operator=(const RowValues& other) {
    if (this != &other) Set(other.All());
    return *this;
  }
  RowValues& operator=(RowValues&& other) noexcept {
    if (this != &other) {
      values_ = std::move(other.values_);
      block_ = std::exchange(other.block_, nullptr);
      row_ = other.row_;
    }
    return *this;
  }
  RowValues& operator=(const std::vector<Variant>& values) {
    Set(values);
    return *this;
  }
  RowValues& operator=(std::vector<Variant>&& values) {
    values_ = std::move(values);
    block_ = nullptr;
    return *this;
  }
  // Values still in `block`, its row `row`; the block must outlive them.
  static RowValues InBlock(RowValueBlock& block, std::size_t row) {
    RowValues v;
    v.LeaveInBlock(block, row);
    return v;
  }
  // The same for values not yet given any (a row just made): a table's
  // thousands of rows are made so without a RowValues made and moved for
  // each.
  void LeaveInBlock(RowValueBlock& block, std::size_t row) {
    block_ = &block;
    row_ = row;
  }

  const std::vector<Variant>& All() const {
    if (block_) Take();
    return values_;
  }
  std::vector<Variant>& Mutable() {
    if (block_) Take();
    return values_;
  }
  const Variant& operator[](std::size_t i) const { return All()[i]; }
  Variant& operator[](std::size_t i) { return Mutable()[i]; }
  std::size_t size() const { return block_ ? block_->columns.size() : values_.size(); }
  bool empty() const { return size() == 0; }
  void assign(std::size_t n, const Variant& value) {
    block_ = nullptr;
    values_.assign(n, value);
  }
  // Whether the values are still in their document's block (not yet used).
  bool InDocument() const { return block_ != nullptr; }
  // The block and its row the values are still in; null once they are used.
  const RowValueBlock* Block() const { return block_; }
  std::size_t BlockRow() const { return row_; }
  // The text value `i` as Take would make it (Recordset::ValueText), without
  // taking the row's values out of the block; false for Null and for values
  // that are not text.
  bool TextAt(std::size_t i, std::string_view& out) const;

 private:
  void Set(const std::vector<Variant>& values) {
    block_ = nullptr;
    values_ = values;
  }
  // Logically const: the values are the same before and after.
  void Take() const {
    block_->Take(row_, values_);
    block_ = nullptr;
  }

  mutable std::vector<Variant> values_;
  mutable RowValueBlock* block_ = nullptr;
  std::size_t row_ = 0;
};

// The text values of rows still in one block, read as RowValues::TextAt
// reads them, with the block's layout looked up once: a reader of a whole
// table (Recordset::ForEachRow) reads thousands of values, and looking the
// layout up again for each went through a chain of dependent loads.
class BlockTextReader {
 public:
  const RowValueBlock* Block() const { return block_; }
  // Ready for the rows of `block`; a field for which `isText` is false (a
  // binary one) never reads as text.
  template <class IsText>
  void Reset(const RowValueBlock& block, std::size_t fields, IsText&& isText) {
    block_ = &block;
    cells_ = block.texts.data();
    textColumns_ = block.textColumns;
    document_ = block.document.data();
    decoded_ = block.decoded.data();
    slots_.assign(fields, -1);
    for (std::size_t i = 0; i < fields && i < block.columns.size(); ++i) {
      if (block.columns[i].text && isText(i)) slots_[i] = static_cast<std::ptrdiff_t>(block.columns[i].slot);
    }
  }
  // Value `field` (below the count Reset was given) of the block's row `row`.
  bool TextAt(std::size_t row, std::size_t field, std::string_view& out) const {
    const std::ptrdiff_t slot = slots_[field];
    if (slot < 0) return false;
    const TextCell cell = cells_[row * textColumns_ + static_cast<std::size_t>(slot)];
    if (cell.size == TextCell::kNullText) return false;
    const char* in = (cell.at & TextCell::kDecodedText) ? decoded_ : document_;
    out = std::string_view(in + (cell.at & ~TextCell::kDecodedText), cell.size);
    return true;
  }

 private:
  const RowValueBlock* block_ = nullptr;
  const TextCell* cells_ = nullptr;
  std::size_t textColumns_ = 0;
  const char* document_ = nullptr;
  const char* decoded_ = nullptr;
  std::vector<std::ptrdiff_t> slots_;  // per field, its text slot; -1 for none
};

struct Row {
  RowValues values;
  // The values when the row was last committed: what OriginalValue shows and
  // what a persisted update carries as the original row.
  std::vector<Variant> original;
  double bookmark = 0;
  // The provider's key of the row (a SQLite rowid) for writing changes back.
  std::int64_t key = 0;
  RowState state = RowState::Unmodified;
  bool hasKey = false;
};
using RowPtr = std::shared_ptr<Row>;

// The rows of a table read whole, kept in the one block they were read
// into: no allocation per row. Each row shares the block's lifetime, so the
// block lives while any of its rows does; `keep` (the rows' RowValueBlock)
// lives as long.
inline std::vector<RowPtr> ShareRowBlock(std::vector<Row> rows, std::shared_ptr<void> keep = {}) {
  struct Block {
    std::shared_ptr<void> keep;  // destroyed after the rows
    std::vector<Row> rows;
  };
  std::vector<RowPtr> shared;
  if (rows.empty()) return shared;
  auto block = std::make_shared<Block>(Block{std::move(keep), std::move(rows)});
  shared.reserve(block->rows.size());
  for (Row& row : block->rows) shared.emplace_back(block, &row);
  return shared;
}

struct RowStore;

// Where committed changes of a table go (a database table). Each call
// applies one change or raises.
class TableSink {
 public:
  // A batch of changes: it lands whole when committed and is undone when it
  // is dropped uncommitted (an error part-way through).
  class Batch {
   public:
    virtual ~Batch() = default;
    virtual void Commit() = 0;
  };

  virtual ~TableSink() = default;
  virtual std::unique_ptr<Batch> Begin() = 0;
  virtual void Insert(const RowStore& store, Row& row) = 0;
  // `changed[i]` tells which fields differ from the row's stored values.
  virtual void Update(const RowStore& store, const Row& row, const std::vector<Variant>& newValues,
                      const std::vector<bool>& changed) = 0;
  virtual void Delete(const RowStore& store, const Row& row) = 0;
};

struct RowStore {
  std::vector<FieldDef> fields;
  std::vector<RowPtr> rows;  // in insertion order, pending deletions included
  double nextBookmark = 1;
  // Bumped whenever rows are added, removed or deleted, so that clones know
  // to rebuild their views.
  std::uint64_t version = 0;
  // Bumped at every committed change of the rows, a value written included,
  // so that whoever keeps something built from them knows to build it again.
  std::uint64_t changes = 0;
  bool readOnly = false;
  std::shared_ptr<TableSink> sink;  // null: the rows live in memory only

  RowPtr NewRow() {
    auto row = std::make_shared<Row>();
    row->values.assign(fields.size(), Variant::Null());
    row->bookmark = nextBookmark++;
    return row;
  }
};

}  // namespace qv::ado
