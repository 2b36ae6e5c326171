#pragma once
// The rows of an open recordset, shared by the recordset and its clones.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ado/field_def.h"
#include "platform/automation/variant.h"

namespace qv::ado {

// A row's state with regard to pending (batch) changes.
enum class RowState { Unmodified, New, Modified, Deleted };

struct Row {
  std::vector<Variant> values;
  // The values when the row was last committed: what OriginalValue shows and
  // what a persisted update carries as the original row.
  std::vector<Variant> original;
  RowState state = RowState::Unmodified;
  double bookmark = 0;
  // The provider's key of the row (a SQLite rowid) for writing changes back.
  std::int64_t key = 0;
  bool hasKey = false;
};
using RowPtr = std::shared_ptr<Row>;

// The rows of a table read whole, kept in the one block they were read
// into: no allocation per row. Each row shares the block's lifetime, so the
// block lives while any of its rows does.
inline std::vector<RowPtr> ShareRowBlock(std::vector<Row> rows) {
  std::vector<RowPtr> shared;
  if (rows.empty()) return shared;
  auto block = std::make_shared<std::vector<Row>>(std::move(rows));
  shared.reserve(block->size());
  for (Row& row : *block) shared.emplace_back(block, &row);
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
