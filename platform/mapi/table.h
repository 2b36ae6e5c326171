#pragma once
// A contents table of a folder (normal or hidden contents): columns, sort,
// restriction, a cursor, row count, find first/next. Rows are read from the
// store when asked; a restriction with an equality on an indexed property
// finds its candidates through the property index instead of scanning.
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/mapi/fwd.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/restriction.h"

namespace qv::mapi {

struct SortKey {
  PropTag tag = 0;
  bool descending = false;
};

// One value per column; nothing where the row has no such property.
using Row = std::vector<std::optional<PropValue>>;

class Table {
 public:
  explicit Table(FolderPtr folder, bool associated = false);
  ~Table();
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  const FolderPtr& GetFolder() const { return folder_; }
  bool Associated() const { return associated_; }

  // Default columns: PR_ENTRYID, PR_INSTANCE_KEY, PR_MESSAGE_CLASS, PR_SUBJECT.
  void SetColumns(std::vector<PropTag> columns);
  const std::vector<PropTag>& Columns() const { return ownColumns_ ? columns_ : DefaultColumns(); }

  void Restrict(std::optional<Restriction> r);
  const std::optional<Restriction>& CurrentRestriction() const { return restriction_; }
  // Rows without a sort property come first in ascending order. Equal keys
  // keep the folder's order.
  void Sort(std::vector<SortKey> keys);
  const std::vector<SortKey>& SortOrder() const { return sort_; }

  long RowCount();
  long Position() const { return cursor_; }
  // Moves the cursor to an absolute row (clamped to 0..RowCount()).
  void SeekRow(long position);
  void SeekBeginning() { cursor_ = 0; }
  // The row at the cursor, then advances; nothing past the end.
  std::optional<Row> QueryRow();
  // The row's cells as its message answers them. A table of many rows that
  // is read row after row (a caller walking it with QueryRow) reads its
  // columns across the folder once instead of each row's message, for as
  // long as nothing has changed the store since (this store object's writes
  // and other connections' commits, Store::Stamp); columns the message
  // computes from more than its own row are still read from the message.
  Row GetRow(long index);
  ObjectId RowId(long index);
  // The row's message. Row 0's, when the rows were made by reading it (a
  // restriction tested on few messages), is that message, handed out once.
  MessagePtr OpenRow(long index);
  // From the cursor (inclusive), moves to the first row in that direction
  // matching `r`. False, cursor unchanged, when there is none.
  bool FindRow(const Restriction& r, bool forward = true);
  // The messages of rows read whole while the rows were made (a restriction
  // tested on few messages), by row id, for a caller that keeps the row ids
  // rather than the table: each is handed out once, here or by OpenRow.
  // Empty when none were read, or when they were read inside a transaction
  // (what it wrote may still be undone).
  std::unordered_map<ObjectId, MessagePtr> TakeRowMessages();
  // Forgets the row set so the next call reads the folder again.
  void Refresh() { valid_ = false; }

  // The one row a table of the folder's contents restricted to `r` has,
  // when `r` is one equality whose index key settles it and at most one
  // object holds the key: the match's message (read whole for the test),
  // null when nothing matches - as RowCount and OpenRow(0) give it, for a
  // caller that wants only the first match and makes no table. Nothing when
  // the restriction is another or the key has more holders.
  static std::optional<MessagePtr> SoleMatch(const FolderPtr& folder, const Restriction& r, bool associated = false);

 private:
  void Materialize();
  std::optional<PropValue> ReadCell(ObjectId id, PropTag tag);
  // The row from the columns read across the folder; nothing when they are
  // not (yet) used or do not hold the row.
  std::optional<Row> CachedRow(ObjectId id);

  class ColumnCells;

  // Most tables are read through the default columns: they are shared, not
  // made for each table.
  static const std::vector<PropTag>& DefaultColumns();

  FolderPtr folder_;
  bool associated_;
  bool ownColumns_ = false;
  std::vector<PropTag> columns_;
  std::optional<Restriction> restriction_;
  std::vector<SortKey> sort_;
  std::vector<ObjectId> rows_;
  MessagePtr firstRowMessage_;
  // Whether firstRowMessage_ is also one of the row messages TakeRowMessages
  // hands out (a single row's, kept out of rowMessages_).
  bool firstRowKept_ = false;
  std::unordered_map<ObjectId, MessagePtr> rowMessages_;
  bool valid_ = false;
  long cursor_ = 0;
  // Rows read since the columns last changed, and the columns read across
  // the folder.
  long rowsRead_ = 0;
  std::unique_ptr<ColumnCells> cells_;
};

}  // namespace qv::mapi
