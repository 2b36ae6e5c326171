#pragma once
// ADODB.Recordset: a client-side (static, in-memory) recordset with its
// Fields, Filter/Find/Sort, bookmarks, pending (batch) changes and XML
// persistence. One class serves typed C++ callers and late-bound callers
// (its member table carries ADO's names).
#include <memory>
#include <optional>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ado/constants.h"
#include "platform/ado/criteria.h"
#include "platform/ado/field_def.h"
#include "platform/ado/row_store.h"
#include "platform/automation/object.h"

namespace qv::ado {

class Connection;
class Field;
class Fields;
class Stream;
struct ParsedRowset;

class Recordset : public Object {
 public:
  // Recordsets are shared objects: create them through Create().
  static std::shared_ptr<Recordset> Create();
  // Loads a recordset persisted as XML from a file (Open with the path as source).
  static std::shared_ptr<Recordset> OpenXml(const std::string& path);
  // Loads a recordset persisted as XML from text.
  static std::shared_ptr<Recordset> FromXmlString(const std::string& xml);

  Recordset();
  ~Recordset() override;

  std::string TypeName() const override { return "Recordset"; }
  const MemberTable& Members() const override;

  // ----- fields -----
  class Fields& GetFields();
  class Fields& Fields() { return GetFields(); }
  // The field by name or 0-based index; raises 3265 when there is none.
  class Field& Field(const Variant& indexOrName);
  const std::vector<FieldDef>& Definitions() const;

  // ----- opening and closing -----
  // Open with no source (fields appended before), a file path of persisted
  // XML, a Stream holding it, or a table name with a Connection (object or
  // connection string). SQL text is refused: tables are opened by name and
  // filtered in code.
  void Open(const Variant& source = Variant(), const Variant& activeConnection = Variant(),
            long cursorType = adOpenUnspecified, long lockType = adLockUnspecified, long options = -1);
  void OpenTable(const std::shared_ptr<Connection>& connection, const std::string& table);
  void Close();
  long State() const { return store_ ? adStateOpen : adStateClosed; }
  bool IsOpen() const { return store_ != nullptr; }
  std::shared_ptr<Recordset> Clone(long lockType = adLockUnspecified);
  void Requery();

  // ----- navigation -----
  bool Bof();
  bool Eof();
  void MoveFirst();
  void MoveLast();
  void MoveNext();
  void MovePrevious();
  void Move(long numRecords, const Variant& start = Variant());
  long RecordCount();
  long AbsolutePosition();
  void SetAbsolutePosition(long position);
  Variant Bookmark();
  void SetBookmark(const Variant& bookmark);

  // ----- editing -----
  void AddNew(const Variant& fieldList = Variant(), const Variant& values = Variant());
  void Update(const Variant& fieldList = Variant(), const Variant& values = Variant());
  void CancelUpdate();
  void Delete(long affect = adAffectCurrent);
  void UpdateBatch(long affect = adAffectAll);
  void CancelBatch(long affect = adAffectAll);
  long EditMode();
  long Status();

  // The value of a field of the current record (the edit buffer while editing).
  Variant Value(std::size_t field);
  // The same value when it is a text, read where it lies: a table read from
  // a document keeps its rows' values in the document's text until a row is
  // used, and a reader of every row (an index built over the table) need
  // not make each row's values for that. False (and Value must be asked)
  // while editing, for Null and for values that are not text. `out` views
  // the row; it stays valid until the recordset's rows change.
  bool ValueText(std::size_t field, std::string_view& out);
  void SetValue(std::size_t field, const Variant& value);
  // A row as a new clone reads it, for ForEachRow's reader.
  class RowView {
   public:
    RowView(const std::vector<FieldDef>& fields, const RowPtr& row, BlockTextReader* texts = nullptr)
        : fields_(fields), row_(*row), owner_(row), texts_(texts) {}
    double Bookmark() const { return row_.bookmark; }
    // The text the row was read from, while the row is as it was read
    // (null once it is used: its values are then its own, and change with
    // it). ValueText's views of such a row lie in that text, which stays as
    // it is for as long as the handle Keeper gives is held: a reader of
    // every row (an index built over the table) keeps them without copying.
    const void* ReadText() const { return row_.values.Block(); }
    std::shared_ptr<const void> Keeper() const { return owner_; }
    // What Value and ValueText answer on a clone standing on the row.
    Variant Value(std::size_t field) const;
    bool ValueText(std::size_t field, std::string_view& out) const {
      const RowValueBlock* block = row_.values.Block();
      if (block && texts_ && field < fields_.size()) {
        if (texts_->Block() != block) ReadTextsOf(*block);
        return texts_->TextAt(row_.values.BlockRow(), field, out);
      }
      return ValueTextOfValues(field, out);
    }

   private:
    void ReadTextsOf(const RowValueBlock& block) const;
    bool ValueTextOfValues(std::size_t field, std::string_view& out) const;

    const std::vector<FieldDef>& fields_;
    const Row& row_;
    // The row's own pointer: it keeps the block of rows it was read into,
    // and with it the text they were read from (ShareRowBlock).
    const RowPtr& owner_;
    BlockTextReader* texts_;  // the walk's, shared by its rows
  };
  // Each row a new clone would show (every row not deleted, in table
  // order), handed to `visit` as the clone would read it on that record:
  // a reader of the whole table (an index built over it) walks the rows
  // without a clone to make, and without moving this recordset's current
  // record. Raises 3704 when closed. The rows must not change meanwhile.
  template <class Visit>
  void ForEachRow(Visit&& visit) {
    RequireOpen();
    const std::vector<FieldDef>& fields = store_->fields;
    BlockTextReader texts;
    for (const RowPtr& row : store_->rows) {
      if (row->state != RowState::Deleted) visit(RowView(fields, row, &texts));
    }
  }
  // How many rows ForEachRow visits at most.
  std::size_t StoredRowCount() const { return store_ ? store_->rows.size() : 0; }
  Variant OriginalValue(std::size_t field);
  Variant UnderlyingValue(std::size_t field);

  // ----- Filter, Sort, Find -----
  // A criteria string, a FilterGroupEnum value or an array of bookmarks;
  // "" or adFilterNone clears it. A malformed filter raises and changes nothing.
  void SetFilter(const Variant& filter);
  Variant Filter() const;
  void SetSort(const std::string& sort);
  const std::string& Sort() const { return sortText_; }
  // Returns whether a record was found (EOF/BOF otherwise).
  bool Find(const std::string& criteria, long skipRecords = 0, long direction = adSearchForward,
            const Variant& start = Variant());

  // ----- persistence -----
  // adPersistXML only. A path that exists fails with error 58 ("File already
  // exists"), as ADO does; a Stream receives the XML as text (or UTF-8 bytes
  // when binary).
  void Save(const Variant& destination, long persistFormat = adPersistXML);
  void Save(const std::string& path, long persistFormat = adPersistXML) { Save(Variant(path), persistFormat); }
  void Save(const char* path, long persistFormat = adPersistXML) { Save(Variant(path), persistFormat); }
  std::string SaveToString();

  // ----- properties -----
  long LockType() const { return lockType_; }
  void SetLockType(long lockType);
  long CursorType() const { return store_ ? adOpenStatic : cursorType_; }
  void SetCursorType(long cursorType);
  long CursorLocation() const { return adUseClient; }
  void SetCursorLocation(long location);
  const std::string& Source() const { return source_; }
  Variant ActiveConnection() const;
  void SetActiveConnection(const Variant& connection);
  long MaxRecords() const { return maxRecords_; }
  void SetMaxRecords(long n);
  bool Supports(long option) const;
  Variant GetRows(long rows = -1, const Variant& start = Variant(), const Variant& fields = Variant());

  // Tells the states of the rows apart: another stamp after any committed
  // change (a row added or removed, a value written, through this recordset
  // or a clone) and after the recordset was closed or opened on other rows.
  // Equal stamps of one recordset mean the same rows with the same values.
  struct ContentStamp {
    std::uint64_t opening = 0;
    std::uint64_t changes = 0;
    bool operator==(const ContentStamp&) const = default;
  };
  ContentStamp Content() const { return {openings_, store_ ? store_->changes : 0}; }

  // The index of a field by name or index Variant; raises 3265.
  std::size_t FieldIndex(const Variant& indexOrName) const;

 private:
  friend class Fields;
  friend class Field;

  void RequireOpen() const;
  void RequireWritable() const;
  void RequireCurrent();
  void SyncView();
  void RebuildView(const RowPtr& keep);
  bool Visible(const RowPtr& row) const;
  void CommitPending();  // the implicit Update before moving
  void AdoptStore(std::shared_ptr<RowStore> store);
  void OpenFromParsed(ParsedRowset&& parsed, const std::string& source);
  void OpenFromXmlText(std::string_view xml, const std::string& origin);
  // Text read only to be parsed: parsed where it lies.
  void OpenFromOwnedXmlText(std::string xml, const std::string& origin);
  bool BatchMode() const { return lockType_ == adLockBatchOptimistic; }
  // The row of the view holding the bookmark, -1 when none does. Answered
  // from the positions last noted for each bookmark, each one checked
  // against the view before it is trusted: the view changes in many ways
  // (filters, sorts, rows added and deleted), and a position that no longer
  // holds its bookmark has all of them noted afresh, once enough lookups
  // have been made since they last were (else it is searched for and noted
  // alone).
  long ViewIndexOf(double bookmark) const;
  long StartIndex(const Variant& start);
  void RemoveFromStore(const RowPtr& row);
  void RebuildFieldObjects();
  std::vector<const Row*> RowsToSave();

  std::vector<FieldDef> pendingDefs_;  // fields appended while closed
  std::shared_ptr<RowStore> store_;
  std::uint64_t openings_ = 0;  // rows adopted or given up: a new content
  std::vector<RowPtr> view_;
  mutable std::unordered_map<double, std::size_t> viewPositions_;
  mutable std::size_t lookupsSinceNoted_ = SIZE_MAX / 2;
  std::uint64_t viewVersion_ = 0;
  long pos_ = -1;             // -1: BOF; view_.size(): EOF
  bool currentDeleted_ = false;

  enum class FilterKind { None, Criteria, Group, Bookmarks };
  FilterKind filterKind_ = FilterKind::None;
  std::optional<Criteria> criteria_;
  std::string filterText_;
  long filterGroup_ = adFilterNone;
  std::vector<double> filterBookmarks_;
  Variant filterValue_;
  std::string sortText_;
  std::vector<SortKey> sortKeys_;

  long editMode_ = adEditNone;
  RowPtr editRow_;
  std::vector<Variant> buffer_;
  std::vector<bool> dirty_;
  long posBeforeAdd_ = -1;

  long lockType_ = adLockReadOnly;
  bool lockTypeSet_ = false;
  long cursorType_ = adOpenForwardOnly;
  long maxRecords_ = 0;
  std::string source_;
  std::shared_ptr<Connection> connection_;
  std::string connectionString_;

  std::shared_ptr<class Fields> fields_;
};

}  // namespace qv::ado
