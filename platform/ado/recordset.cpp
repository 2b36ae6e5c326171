#include "platform/ado/recordset.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>

#include "platform/ado/connection.h"
#include "platform/ado/errors.h"
#include "platform/ado/fields.h"
#include "platform/ado/rowset_xml.h"
#include "platform/ado/stream.h"
#include "platform/automation/undo_on_throw.h"
#include "platform/windows/regular_file.h"

namespace qv::ado {

namespace {

const std::string kRecordsetSource = "ADODB.Recordset";

bool Omitted(const Variant& v) { return v.IsEmpty() || v.IsMissing() || v.IsNothing(); }

bool IsIntegerVariant(const Variant& v) {
  VarType t = v.Type();
  return t == VarType::Integer || t == VarType::Long || t == VarType::Byte || t == VarType::LongLong;
}

bool SameStored(const Variant& a, const Variant& b) {
  if (a.IsNull() || b.IsNull()) return a.IsNull() == b.IsNull();
  return a == b;
}

std::string ReadWholeFile(const std::string& path) {
  win::RegularFileRead read = win::ReadRegularFile(path, kMaxRowsetXmlBytes);
  using F = win::RegularFileRead::Failure;
  switch (read.failure) {
    case F::None: break;
    case F::Missing:
      RaiseAdo(err::OpeningFile, kRecordsetSource, AdoDescription(err::OpeningFile) + " (" + path + " does not exist)");
    case F::Directory:
    case F::NotRegular:
      RaiseAdo(err::OpeningFile, kRecordsetSource, AdoDescription(err::OpeningFile) + " (" + path + " is no file)");
    case F::TooLarge:
      RaiseAdo(err::Fail, "Microsoft Cursor Engine",
               "Recordset cannot be created. Source XML is incomplete or invalid. (" + path + ": the file has " +
                   std::to_string(read.size) + " bytes, more than the 256 MiB a recordset may be read from)");
    case F::CannotOpen:
      RaiseAdo(err::OpeningFile, kRecordsetSource, AdoDescription(err::OpeningFile) + " (" + path + ")");
    case F::CannotRead:
      RaiseAdo(err::ReadFile, kRecordsetSource, AdoDescription(err::ReadFile) + " (" + path + ")");
  }
  return std::move(read.bytes);
}

}  // namespace

std::shared_ptr<Recordset> Recordset::Create() { return std::make_shared<Recordset>(); }

std::shared_ptr<Recordset> Recordset::OpenXml(const std::string& path) {
  auto rs = Create();
  rs->Open(Variant(path));
  return rs;
}

std::shared_ptr<Recordset> Recordset::FromXmlString(const std::string& xml) {
  auto rs = Create();
  rs->OpenFromXmlText(xml, "string");
  return rs;
}

Recordset::Recordset() : fields_(std::make_shared<class Fields>(this)) {}

Recordset::~Recordset() { fields_->Orphan(); }

class Fields& Recordset::GetFields() { return *fields_; }

class Field& Recordset::Field(const Variant& indexOrName) { return fields_->Item(indexOrName); }

const std::vector<FieldDef>& Recordset::Definitions() const { return store_ ? store_->fields : pendingDefs_; }

std::size_t Recordset::FieldIndex(const Variant& key) const {
  const auto& defs = Definitions();
  Variant k = key.IsObject() && !key.IsNothing() ? key.Value() : key;
  if (k.IsString()) {
    long i = FindField(defs, k.AsString());
    if (i < 0) RaiseAdo(err::ItemNotFound, "ADODB.Fields", AdoDescription(err::ItemNotFound) + " (field '" + k.AsString() + "')");
    return static_cast<std::size_t>(i);
  }
  if (k.IsNumeric()) {
    double d = k.ToDouble();
    if (d >= 0 && d < static_cast<double>(defs.size())) return static_cast<std::size_t>(d);
  }
  RaiseAdo(err::ItemNotFound, "ADODB.Fields", AdoDescription(err::ItemNotFound) + " (field " + k.Text() + ")");
}

void Recordset::RequireOpen() const {
  if (!store_) RaiseAdo(err::ObjectClosed, kRecordsetSource);
}

void Recordset::RequireWritable() const {
  RequireOpen();
  if (store_->readOnly) RaiseAdo(err::FeatureNotAvailable, kRecordsetSource);
}

void Recordset::RequireCurrent() {
  SyncView();
  if (currentDeleted_ || view_.empty() || pos_ < 0 || pos_ >= static_cast<long>(view_.size())) {
    RaiseAdo(err::NoCurrentRecord, kRecordsetSource);
  }
}

bool Recordset::Visible(const RowPtr& row) const {
  if (row->state == RowState::Deleted) return false;
  switch (filterKind_) {
    case FilterKind::None: return true;
    case FilterKind::Criteria: return criteria_->Matches(row->values.All());
    case FilterKind::Group:
      switch (filterGroup_) {
        case adFilterPendingRecords:
        case adFilterAffectedRecords: return row->state != RowState::Unmodified;
        case adFilterFetchedRecords: return true;
        default: return false;
      }
    case FilterKind::Bookmarks:
      return std::find(filterBookmarks_.begin(), filterBookmarks_.end(), row->bookmark) != filterBookmarks_.end();
  }
  return true;
}

void Recordset::RebuildView(const RowPtr& keep) {
  view_.clear();
  view_.reserve(store_->rows.size());
  for (const RowPtr& row : store_->rows) {
    if (Visible(row) || (editMode_ == adEditAdd && row == editRow_)) view_.push_back(row);
  }
  if (!sortKeys_.empty()) {
    // Keys are computed once per row rather than once per comparison.
    const auto& defs = store_->fields;
    std::vector<std::pair<std::vector<Variant>, RowPtr>> keyed;
    keyed.reserve(view_.size());
    for (const RowPtr& row : view_) {
      std::vector<Variant> keys;
      keys.reserve(sortKeys_.size());
      for (const SortKey& k : sortKeys_) keys.push_back(SortKeyOf(defs[k.field], row->values[k.field]));
      keyed.emplace_back(std::move(keys), row);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
      for (std::size_t i = 0; i < sortKeys_.size(); ++i) {
        const SortKey& k = sortKeys_[i];
        int c = CompareSortKeys(defs[k.field], a.first[i], b.first[i]);
        if (c != 0) return k.descending ? c > 0 : c < 0;
      }
      return false;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i) view_[i] = std::move(keyed[i].second);
  }
  viewVersion_ = store_->version;
  currentDeleted_ = false;
  pos_ = 0;
  if (keep) {
    auto it = std::find(view_.begin(), view_.end(), keep);
    if (it != view_.end()) pos_ = static_cast<long>(it - view_.begin());
  }
}

void Recordset::SyncView() {
  if (!store_ || viewVersion_ == store_->version) return;
  RowPtr keep;
  if (!currentDeleted_ && pos_ >= 0 && pos_ < static_cast<long>(view_.size())) keep = view_[static_cast<std::size_t>(pos_)];
  long oldPos = pos_;
  RebuildView(keep);
  if (!keep) pos_ = std::min<long>(std::max<long>(oldPos, -1), static_cast<long>(view_.size()));
}

void Recordset::CommitPending() {
  if (editMode_ != adEditNone) Update();
}

void Recordset::RebuildFieldObjects() { fields_->Rebuild(Definitions().size()); }

void Recordset::AdoptStore(std::shared_ptr<RowStore> store) {
  bool sameFields = Definitions().size() == store->fields.size();
  if (sameFields) {
    for (std::size_t i = 0; i < store->fields.size(); ++i) {
      if (Definitions()[i].name != store->fields[i].name) sameFields = false;
    }
  }
  store_ = std::move(store);
  ++openings_;
  filterKind_ = FilterKind::None;
  criteria_.reset();
  filterValue_ = Variant();
  sortText_.clear();
  sortKeys_.clear();
  editMode_ = adEditNone;
  editRow_.reset();
  buffer_.clear();
  RebuildView(nullptr);
  if (!sameFields || fields_->Count() != static_cast<long>(store_->fields.size())) RebuildFieldObjects();
}

void Recordset::OpenFromParsed(ParsedRowset&& parsed, const std::string& source) {
  auto store = std::make_shared<RowStore>();
  store->fields = std::move(parsed.fields);
  store->rows = ShareRowBlock(std::move(parsed.rows), std::move(parsed.block));
  for (const RowPtr& row : store->rows) row->bookmark = store->nextBookmark++;
  if (!lockTypeSet_ || lockType_ == adLockReadOnly || lockType_ == adLockUnspecified) lockType_ = adLockBatchOptimistic;
  source_ = source;
  AdoptStore(std::move(store));
}

void Recordset::OpenFromXmlText(std::string_view xml, const std::string& origin) {
  if (store_) RaiseAdo(err::ObjectOpen, kRecordsetSource);
  OpenFromParsed(ParseRowsetXml(xml, origin), origin);
}

void Recordset::OpenFromOwnedXmlText(std::string xml, const std::string& origin) {
  if (store_) RaiseAdo(err::ObjectOpen, kRecordsetSource);
  OpenFromParsed(ParseOwnedRowsetXml(std::move(xml), origin), origin);
}

void Recordset::Open(const Variant& source, const Variant& activeConnection, long cursorType, long lockType,
                     long /*options*/) {
  if (store_) RaiseAdo(err::ObjectOpen, kRecordsetSource);
  if (lockType != adLockUnspecified) SetLockType(lockType);
  if (cursorType != adOpenUnspecified) SetCursorType(cursorType);

  std::shared_ptr<Connection> connection = connection_;
  std::string connectionString = connectionString_;
  if (!Omitted(activeConnection)) {
    if (activeConnection.IsObject()) {
      connection = std::dynamic_pointer_cast<Connection>(activeConnection.AsObject());
      if (!connection) RaiseAdo(err::InvalidArgument, kRecordsetSource, AdoDescription(err::InvalidArgument) + " (ActiveConnection is no Connection)");
    } else {
      connectionString = activeConnection.ToString();
      connection.reset();
    }
  }

  if (Omitted(source)) {
    if (connection || !connectionString.empty()) {
      RaiseAdo(err::InvalidArgument, kRecordsetSource, AdoDescription(err::InvalidArgument) + " (a table name is needed)");
    }
    if (pendingDefs_.empty()) {
      RaiseAdo(err::InvalidArgument, kRecordsetSource, AdoDescription(err::InvalidArgument) + " (the recordset has no fields)");
    }
    auto store = std::make_shared<RowStore>();
    store->fields = pendingDefs_;
    if (!lockTypeSet_ || lockType_ == adLockReadOnly) lockType_ = adLockBatchOptimistic;
    source_.clear();
    AdoptStore(std::move(store));
    return;
  }

  if (source.IsObject()) {
    auto stream = std::dynamic_pointer_cast<Stream>(source.AsObject());
    if (!stream) RaiseAdo(err::InvalidArgument, kRecordsetSource, AdoDescription(err::InvalidArgument) + " (the source is no Stream)");
    if (stream->Type() == adTypeText) OpenFromOwnedXmlText(stream->ReadText(adReadAll), "stream");
    else OpenFromOwnedXmlText(stream->BytesFromPosition(), "stream");
    return;
  }

  std::string text = source.ToString();
  if (connection || !connectionString.empty()) {
    if (!connection) {
      connection = Connection::Create();
      connection->Open(connectionString);
    }
    OpenTable(connection, text);
    return;
  }
  OpenFromOwnedXmlText(ReadWholeFile(text), text);
}

void Recordset::OpenTable(const std::shared_ptr<Connection>& connection, const std::string& table) {
  if (store_) RaiseAdo(err::ObjectOpen, kRecordsetSource);
  if (!connection || connection->State() != adStateOpen) RaiseAdo(err::InvalidConnection, kRecordsetSource);
  bool writable = lockTypeSet_ && lockType_ >= adLockPessimistic;
  std::shared_ptr<RowStore> store = connection->Database().ReadTable(table, writable);
  if (!writable) lockType_ = adLockReadOnly;
  connection_ = connection;
  source_ = table;
  AdoptStore(std::move(store));
}

void Recordset::Close() {
  RequireOpen();
  if (editMode_ != adEditNone) {
    if (!BatchMode()) RaiseAdo(err::IllegalOperation, kRecordsetSource, AdoDescription(err::IllegalOperation) + " (an edit is in progress)");
    if (editMode_ == adEditAdd) RemoveFromStore(editRow_);
  }
  pendingDefs_ = store_->fields;
  store_.reset();
  ++openings_;
  view_.clear();
  pos_ = -1;
  currentDeleted_ = false;
  editMode_ = adEditNone;
  editRow_.reset();
  buffer_.clear();
  filterKind_ = FilterKind::None;
  criteria_.reset();
  filterValue_ = Variant();
  sortText_.clear();
  sortKeys_.clear();
}

std::shared_ptr<Recordset> Recordset::Clone(long lockType) {
  RequireOpen();
  auto c = Create();
  c->pendingDefs_ = store_->fields;
  c->lockType_ = lockType == adLockUnspecified ? lockType_ : lockType;
  c->lockTypeSet_ = true;
  c->connection_ = connection_;
  c->source_ = source_;
  c->AdoptStore(store_);
  return c;
}

void Recordset::Requery() {
  RequireOpen();
  CommitPending();
  if (connection_ && connection_->State() == adStateOpen && !source_.empty()) {
    bool writable = !store_->readOnly;
    AdoptStore(connection_->Database().ReadTable(source_, writable));
    return;
  }
  RebuildView(nullptr);
}

// ----- navigation -----

bool Recordset::Bof() {
  RequireOpen();
  SyncView();
  return !currentDeleted_ && (view_.empty() || pos_ < 0);
}

bool Recordset::Eof() {
  RequireOpen();
  SyncView();
  return !currentDeleted_ && (view_.empty() || pos_ >= static_cast<long>(view_.size()));
}

void Recordset::MoveFirst() {
  RequireOpen();
  CommitPending();
  SyncView();
  currentDeleted_ = false;
  pos_ = 0;
}

void Recordset::MoveLast() {
  RequireOpen();
  CommitPending();
  SyncView();
  currentDeleted_ = false;
  pos_ = view_.empty() ? 0 : static_cast<long>(view_.size()) - 1;
}

void Recordset::MoveNext() {
  RequireOpen();
  CommitPending();
  SyncView();
  if (currentDeleted_) {
    currentDeleted_ = false;
    return;
  }
  if (Eof()) RaiseAdo(err::NoCurrentRecord, kRecordsetSource);
  ++pos_;
}

void Recordset::MovePrevious() {
  RequireOpen();
  CommitPending();
  SyncView();
  if (currentDeleted_) {
    currentDeleted_ = false;
    pos_ = std::max<long>(pos_ - 1, -1);
    return;
  }
  if (Bof()) RaiseAdo(err::NoCurrentRecord, kRecordsetSource);
  pos_ = std::max<long>(pos_ - 1, -1);
}

long Recordset::ViewIndexOf(double bookmark) const {
  auto held = [&]() -> long {
    auto at = viewPositions_.find(bookmark);
    if (at == viewPositions_.end() || at->second >= view_.size() || view_[at->second]->bookmark != bookmark) return -1;
    return static_cast<long>(at->second);
  };
  ++lookupsSinceNoted_;
  if (long index = held(); index >= 0) return index;
  // Noting every position costs many times a search: it is worth it only
  // when the lookups since the last time would have paid for it.
  constexpr std::size_t kSearchesPerNoting = 16;
  if (lookupsSinceNoted_ < view_.size() / kSearchesPerNoting) {
    for (std::size_t i = 0; i < view_.size(); ++i) {
      if (view_[i]->bookmark != bookmark) continue;
      viewPositions_.insert_or_assign(bookmark, i);
      return static_cast<long>(i);
    }
    return -1;
  }
  lookupsSinceNoted_ = 0;
  viewPositions_.clear();
  viewPositions_.reserve(view_.size());
  for (std::size_t i = 0; i < view_.size(); ++i) viewPositions_.emplace(view_[i]->bookmark, i);
  return held();
}

long Recordset::StartIndex(const Variant& start) {
  SyncView();
  if (IsIntegerVariant(start)) {
    switch (start.ToLong()) {
      case adBookmarkCurrent: return pos_;
      case adBookmarkFirst: return 0;
      case adBookmarkLast: return static_cast<long>(view_.size()) - 1;
      default: RaiseAdo(err::InvalidArgument, kRecordsetSource);
    }
  }
  double bookmark = 0;
  try {
    bookmark = start.ToDouble();
  } catch (const AutomationError&) {
    RaiseAdo(err::InvalidArgument, kRecordsetSource, AdoDescription(err::InvalidArgument) + " (no bookmark)");
  }
  long index = ViewIndexOf(bookmark);
  if (index < 0) RaiseAdo(err::InvalidArgument, kRecordsetSource, AdoDescription(err::InvalidArgument) + " (unknown bookmark)");
  return index;
}

void Recordset::Move(long numRecords, const Variant& start) {
  RequireOpen();
  CommitPending();
  SyncView();
  long size = static_cast<long>(view_.size());
  long base;
  if (!Omitted(start)) {
    base = StartIndex(start);
    currentDeleted_ = false;
  } else {
    if (numRecords == 0) {
      RequireCurrent();
      return;
    }
    if (currentDeleted_) {
      base = numRecords > 0 ? pos_ - 1 : pos_;
      currentDeleted_ = false;
    } else {
      if ((numRecords > 0 && Eof()) || (numRecords < 0 && Bof())) RaiseAdo(err::NoCurrentRecord, kRecordsetSource);
      base = pos_;
    }
  }
  long target = base + numRecords;
  pos_ = target < 0 ? -1 : std::min(target, size);
}

long Recordset::RecordCount() {
  RequireOpen();
  SyncView();
  long n = static_cast<long>(view_.size());
  return maxRecords_ > 0 ? std::min(n, maxRecords_) : n;
}

long Recordset::AbsolutePosition() {
  RequireOpen();
  SyncView();
  if (currentDeleted_ || view_.empty()) return adPosUnknown;
  if (pos_ < 0) return adPosBOF;
  if (pos_ >= static_cast<long>(view_.size())) return adPosEOF;
  return pos_ + 1;
}

void Recordset::SetAbsolutePosition(long position) {
  RequireOpen();
  CommitPending();
  SyncView();
  if (position < 1 || position > static_cast<long>(view_.size())) RaiseAdo(err::InvalidArgument, kRecordsetSource);
  currentDeleted_ = false;
  pos_ = position - 1;
}

Variant Recordset::Bookmark() {
  RequireOpen();
  RequireCurrent();
  return Variant(view_[static_cast<std::size_t>(pos_)]->bookmark);
}

void Recordset::SetBookmark(const Variant& bookmark) {
  RequireOpen();
  CommitPending();
  SyncView();
  double b = 0;
  try {
    b = bookmark.ToDouble();
  } catch (const AutomationError&) {
    RaiseAdo(err::InvalidArgument, kRecordsetSource, AdoDescription(err::InvalidArgument) + " (no bookmark)");
  }
  long index = ViewIndexOf(b);
  if (index < 0) RaiseAdo(err::InvalidArgument, kRecordsetSource, AdoDescription(err::InvalidArgument) + " (unknown bookmark)");
  currentDeleted_ = false;
  pos_ = index;
}

// ----- editing -----

Variant Recordset::Value(std::size_t field) {
  RequireOpen();
  RequireCurrent();
  if (field >= store_->fields.size()) RaiseAdo(err::ItemNotFound, "ADODB.Fields");
  const FieldDef& def = store_->fields[field];
  if (editMode_ != adEditNone) return FieldValue(def, buffer_[field]);
  return FieldValue(def, view_[static_cast<std::size_t>(pos_)]->values[field]);
}

bool Recordset::ValueText(std::size_t field, std::string_view& out) {
  RequireOpen();
  RequireCurrent();
  if (field >= store_->fields.size()) RaiseAdo(err::ItemNotFound, "ADODB.Fields");
  // What FieldValue would make of a stored text otherwise.
  if (editMode_ != adEditNone || IsBinaryType(store_->fields[field].type)) return false;
  return view_[static_cast<std::size_t>(pos_)]->values.TextAt(field, out);
}

Variant Recordset::RowView::Value(std::size_t field) const {
  if (field >= fields_.size()) RaiseAdo(err::ItemNotFound, "ADODB.Fields");
  return FieldValue(fields_[field], row_.values[field]);
}

void Recordset::RowView::ReadTextsOf(const RowValueBlock& block) const {
  texts_->Reset(block, fields_.size(), [this](std::size_t field) { return !IsBinaryType(fields_[field].type); });
}

bool Recordset::RowView::ValueTextOfValues(std::size_t field, std::string_view& out) const {
  if (field >= fields_.size()) RaiseAdo(err::ItemNotFound, "ADODB.Fields");
  if (IsBinaryType(fields_[field].type)) return false;
  return row_.values.TextAt(field, out);
}

void Recordset::SetValue(std::size_t field, const Variant& value) {
  RequireWritable();
  RequireCurrent();
  if (field >= store_->fields.size()) RaiseAdo(err::ItemNotFound, "ADODB.Fields");
  Variant stored = CoerceToField(store_->fields[field], value, "ADODB.Field");
  if (editMode_ == adEditNone) {
    editRow_ = view_[static_cast<std::size_t>(pos_)];
    buffer_ = editRow_->values.All();
    dirty_.assign(buffer_.size(), false);
    editMode_ = adEditInProgress;
  }
  buffer_[field] = std::move(stored);
  dirty_[field] = true;
}

Variant Recordset::OriginalValue(std::size_t field) {
  RequireOpen();
  RequireCurrent();
  if (field >= store_->fields.size()) RaiseAdo(err::ItemNotFound, "ADODB.Fields");
  const Row& row = *view_[static_cast<std::size_t>(pos_)];
  switch (row.state) {
    case RowState::New: return Variant::Null();
    case RowState::Modified:
    case RowState::Deleted:
      return FieldValue(store_->fields[field], row.original.empty() ? row.values[field] : row.original[field]);
    case RowState::Unmodified: break;
  }
  return FieldValue(store_->fields[field], row.values[field]);
}

Variant Recordset::UnderlyingValue(std::size_t field) {
  RequireOpen();
  RequireCurrent();
  if (field >= store_->fields.size()) RaiseAdo(err::ItemNotFound, "ADODB.Fields");
  return FieldValue(store_->fields[field], view_[static_cast<std::size_t>(pos_)]->values[field]);
}

namespace {

// Field list and values of AddNew/Update: one name or index with one value,
// or two arrays of the same length.
std::vector<std::pair<Variant, Variant>> Assignments(const Variant& fieldList, const Variant& values) {
  std::vector<std::pair<Variant, Variant>> out;
  if (Omitted(fieldList)) return out;
  if (fieldList.IsArray()) {
    if (!values.IsArray() || values.AsArray().data.size() != fieldList.AsArray().data.size()) {
      RaiseAdo(err::InvalidArgument, kRecordsetSource, AdoDescription(err::InvalidArgument) + " (field and value lists differ)");
    }
    for (std::size_t i = 0; i < fieldList.AsArray().data.size(); ++i) {
      out.emplace_back(fieldList.AsArray().data[i], values.AsArray().data[i]);
    }
  } else {
    out.emplace_back(fieldList, values);
  }
  return out;
}

}  // namespace

void Recordset::AddNew(const Variant& fieldList, const Variant& values) {
  RequireWritable();
  auto assignments = Assignments(fieldList, values);
  std::vector<std::pair<std::size_t, Variant>> converted;
  for (auto& [f, v] : assignments) {
    std::size_t index = FieldIndex(f);
    converted.emplace_back(index, CoerceToField(store_->fields[index], v, "ADODB.Field"));
  }
  CommitPending();
  SyncView();
  RowPtr row = store_->NewRow();
  row->state = RowState::New;
  store_->rows.push_back(row);
  ++store_->version;
  ++store_->changes;
  posBeforeAdd_ = currentDeleted_ ? -1 : pos_;
  view_.push_back(row);
  viewVersion_ = store_->version;
  pos_ = static_cast<long>(view_.size()) - 1;
  currentDeleted_ = false;
  editMode_ = adEditAdd;
  editRow_ = row;
  buffer_ = row->values.All();
  dirty_.assign(buffer_.size(), false);
  if (!converted.empty()) {
    for (auto& [index, v] : converted) {
      buffer_[index] = std::move(v);
      dirty_[index] = true;
    }
    Update();
  }
}

void Recordset::Update(const Variant& fieldList, const Variant& values) {
  RequireOpen();
  for (auto& [f, v] : Assignments(fieldList, values)) SetValue(FieldIndex(f), v);
  if (editMode_ == adEditNone) return;
  RowPtr row = editRow_;
  if (editMode_ == adEditAdd) {
    if (!BatchMode() && store_->sink) {
      std::vector<Variant> before = row->values.All();
      row->values = buffer_;
      {
        UndoOnThrow restore([&] { row->values = std::move(before); });
        store_->sink->Insert(*store_, *row);
      }
      row->state = RowState::Unmodified;
    } else {
      row->values = buffer_;
      row->state = BatchMode() ? RowState::New : RowState::Unmodified;
    }
  } else {
    std::vector<bool> changed(buffer_.size(), false);
    bool any = false;
    for (std::size_t i = 0; i < buffer_.size(); ++i) {
      changed[i] = dirty_[i] && !SameStored(buffer_[i], row->values[i]);
      any = any || changed[i];
    }
    if (!BatchMode() && store_->sink && any) store_->sink->Update(*store_, *row, buffer_, changed);
    if (BatchMode() && any && row->state == RowState::Unmodified) {
      row->original = row->values.All();
      row->state = RowState::Modified;
    }
    row->values = buffer_;
  }
  ++store_->changes;
  editMode_ = adEditNone;
  editRow_.reset();
  buffer_.clear();
  dirty_.clear();
}

void Recordset::RemoveFromStore(const RowPtr& row) {
  auto& rows = store_->rows;
  auto it = std::find(rows.begin(), rows.end(), row);
  if (it != rows.end()) rows.erase(it);
  ++store_->version;
  ++store_->changes;
}

void Recordset::CancelUpdate() {
  RequireOpen();
  if (editMode_ == adEditAdd) {
    RowPtr row = editRow_;
    editMode_ = adEditNone;
    RemoveFromStore(row);
    auto it = std::find(view_.begin(), view_.end(), row);
    if (it != view_.end()) view_.erase(it);
    viewVersion_ = store_->version;
    pos_ = std::min<long>(posBeforeAdd_, static_cast<long>(view_.size()));
  }
  editMode_ = adEditNone;
  editRow_.reset();
  buffer_.clear();
  dirty_.clear();
}

void Recordset::Delete(long affect) {
  RequireWritable();
  if (affect != adAffectCurrent && affect != adAffectGroup && affect != adAffectAll) RaiseAdo(err::InvalidArgument, kRecordsetSource);
  if (editMode_ == adEditAdd && affect == adAffectCurrent) {
    CancelUpdate();
    return;
  }
  std::vector<RowPtr> targets;
  if (affect == adAffectCurrent) {
    RequireCurrent();
    targets.push_back(view_[static_cast<std::size_t>(pos_)]);
  } else {
    SyncView();
    if (affect == adAffectGroup) {
      targets = view_;
    } else {
      for (const RowPtr& r : store_->rows) {
        if (r->state != RowState::Deleted) targets.push_back(r);
      }
    }
  }
  if (editMode_ != adEditNone) {
    editMode_ = adEditNone;
    editRow_.reset();
    buffer_.clear();
    dirty_.clear();
  }
  if (!BatchMode() && store_->sink) {
    auto batch = store_->sink->Begin();
    for (const RowPtr& r : targets) store_->sink->Delete(*store_, *r);
    batch->Commit();
  }
  for (const RowPtr& r : targets) {
    if (BatchMode() && r->state != RowState::New) {
      if (r->original.empty()) r->original = r->values.All();
      r->state = RowState::Deleted;
      ++store_->version;
      ++store_->changes;
    } else {
      RemoveFromStore(r);
    }
  }
  if (affect == adAffectCurrent) {
    view_.erase(view_.begin() + pos_);
    viewVersion_ = store_->version;
    currentDeleted_ = true;
  } else {
    RebuildView(nullptr);
  }
}

namespace {

bool PendingIn(const Row& r) { return r.state != RowState::Unmodified; }

}  // namespace

void Recordset::UpdateBatch(long affect) {
  RequireOpen();
  CommitPending();
  SyncView();
  std::vector<RowPtr> targets;
  if (affect == adAffectCurrent) {
    RequireCurrent();
    targets.push_back(view_[static_cast<std::size_t>(pos_)]);
  } else {
    for (const RowPtr& r : store_->rows) {
      if (!PendingIn(*r)) continue;
      if (affect == adAffectGroup && filterKind_ == FilterKind::Criteria &&
          !criteria_->Matches(r->state == RowState::Deleted ? r->original : r->values.All())) {
        continue;
      }
      targets.push_back(r);
    }
  }
  if (store_->sink) {
    auto batch = store_->sink->Begin();
    for (const RowPtr& r : targets) {
      switch (r->state) {
        case RowState::New: store_->sink->Insert(*store_, *r); break;
        case RowState::Modified: {
          std::vector<bool> changed(r->values.size(), false);
          for (std::size_t i = 0; i < changed.size(); ++i) changed[i] = !SameStored(r->values[i], r->original[i]);
          store_->sink->Update(*store_, *r, r->values.All(), changed);
          break;
        }
        case RowState::Deleted: store_->sink->Delete(*store_, *r); break;
        case RowState::Unmodified: break;
      }
    }
    batch->Commit();
  }
  for (const RowPtr& r : targets) {
    if (r->state == RowState::Deleted) {
      RemoveFromStore(r);
    } else {
      r->state = RowState::Unmodified;
      r->original.clear();
    }
  }
  ++store_->version;
  ++store_->changes;
  SyncView();
}

void Recordset::CancelBatch(long /*affect*/) {
  RequireOpen();
  if (editMode_ != adEditNone) CancelUpdate();
  std::vector<RowPtr> added;
  for (const RowPtr& r : store_->rows) {
    switch (r->state) {
      case RowState::New: added.push_back(r); break;
      case RowState::Modified:
      case RowState::Deleted:
        if (!r->original.empty()) r->values = r->original;
        r->original.clear();
        r->state = RowState::Unmodified;
        break;
      case RowState::Unmodified: break;
    }
  }
  for (const RowPtr& r : added) RemoveFromStore(r);
  ++store_->version;
  ++store_->changes;
  RebuildView(nullptr);
}

long Recordset::EditMode() {
  RequireOpen();
  if (currentDeleted_) return adEditDelete;
  return editMode_;
}

long Recordset::Status() {
  RequireOpen();
  SyncView();
  if (currentDeleted_) return adRecDeleted;
  RequireCurrent();
  switch (view_[static_cast<std::size_t>(pos_)]->state) {
    case RowState::New: return adRecNew;
    case RowState::Modified: return adRecModified;
    case RowState::Deleted: return adRecDeleted;
    case RowState::Unmodified: break;
  }
  return adRecUnmodified;
}

// ----- Filter, Sort, Find -----

void Recordset::SetFilter(const Variant& filterIn) {
  RequireOpen();
  Variant filter = filterIn.IsObject() && !filterIn.IsNothing() ? filterIn.Value() : filterIn;
  FilterKind kind = FilterKind::None;
  std::optional<Criteria> criteria;
  long group = adFilterNone;
  std::vector<double> bookmarks;
  if (filter.IsEmpty() || filter.IsMissing()) {
    kind = FilterKind::None;
  } else if (filter.IsString()) {
    std::string text = filter.AsString();
    if (text.find_first_not_of(" \t\r\n") != std::string::npos) {
      criteria = Criteria::Parse(text, store_->fields, false, kRecordsetSource);
      kind = FilterKind::Criteria;
    }
  } else if (filter.IsArray()) {
    for (const Variant& b : filter.AsArray().data) {
      double d = 0;
      try {
        d = b.ToDouble();
      } catch (const AutomationError&) {
        RaiseAdo(err::InvalidArgument, kRecordsetSource, AdoDescription(err::InvalidArgument) + " (no bookmark)");
      }
      bool known = std::any_of(store_->rows.begin(), store_->rows.end(), [&](const RowPtr& r) { return r->bookmark == d; });
      if (!known) RaiseAdo(err::InvalidArgument, kRecordsetSource, AdoDescription(err::InvalidArgument) + " (unknown bookmark)");
      bookmarks.push_back(d);
    }
    kind = FilterKind::Bookmarks;
  } else if (filter.IsNumeric()) {
    double d = filter.ToDouble();
    if (d != 0 && d != 1 && d != 2 && d != 3 && d != 5) RaiseAdo(err::InvalidArgument, kRecordsetSource);
    group = static_cast<long>(d);
    kind = group == adFilterNone ? FilterKind::None : FilterKind::Group;
  } else {
    RaiseAdo(err::InvalidArgument, kRecordsetSource);
  }
  CommitPending();
  filterKind_ = kind;
  criteria_ = std::move(criteria);
  filterGroup_ = group;
  filterBookmarks_ = std::move(bookmarks);
  filterValue_ = kind == FilterKind::None ? Variant() : filter;
  RebuildView(nullptr);
}

Variant Recordset::Filter() const {
  if (filterKind_ == FilterKind::None) return Variant::Long(adFilterNone);
  return filterValue_;
}

void Recordset::SetSort(const std::string& sort) {
  RequireOpen();
  std::vector<SortKey> keys = ParseSort(sort, store_->fields, kRecordsetSource);
  CommitPending();
  sortText_ = sort;
  sortKeys_ = std::move(keys);
  RebuildView(nullptr);
}

bool Recordset::Find(const std::string& criteriaText, long skipRecords, long direction, const Variant& start) {
  RequireOpen();
  Criteria criteria = Criteria::Parse(criteriaText, store_->fields, true, kRecordsetSource);
  if (direction != adSearchForward && direction != adSearchBackward) RaiseAdo(err::InvalidArgument, kRecordsetSource);
  CommitPending();
  SyncView();
  long size = static_cast<long>(view_.size());
  long base;
  if (!Omitted(start)) {
    base = StartIndex(start);
  } else if (currentDeleted_) {
    base = direction > 0 ? pos_ : pos_ - 1;
  } else {
    base = pos_;
  }
  currentDeleted_ = false;
  long i = base + skipRecords * direction;
  if (direction > 0) {
    for (i = std::max<long>(i, 0); i < size; ++i) {
      if (criteria.Matches(view_[static_cast<std::size_t>(i)]->values.All())) {
        pos_ = i;
        return true;
      }
    }
    pos_ = size;
  } else {
    for (i = std::min<long>(i, size - 1); i >= 0; --i) {
      if (criteria.Matches(view_[static_cast<std::size_t>(i)]->values.All())) {
        pos_ = i;
        return true;
      }
    }
    pos_ = -1;
  }
  return false;
}

// ----- persistence -----

std::vector<const Row*> Recordset::RowsToSave() {
  std::vector<const Row*> rows;
  rows.reserve(store_->rows.size());
  for (const RowPtr& r : store_->rows) {
    if (editMode_ == adEditAdd && r == editRow_) continue;
    if (filterKind_ == FilterKind::Criteria &&
        !criteria_->Matches(r->state == RowState::Deleted ? r->original : r->values.All())) {
      continue;
    }
    rows.push_back(r.get());
  }
  return rows;
}

std::string Recordset::SaveToString() {
  RequireOpen();
  CommitPending();
  return WriteRowsetXml(store_->fields, RowsToSave());
}

void Recordset::Save(const Variant& destination, long persistFormat) {
  RequireOpen();
  if (persistFormat != adPersistXML) {
    RaiseAdo(err::FeatureNotAvailable, kRecordsetSource, "Only the XML persistence format (adPersistXML) can be saved.");
  }
  if (Omitted(destination)) RaiseAdo(err::InvalidArgument, kRecordsetSource, AdoDescription(err::InvalidArgument) + " (no destination)");
  std::string xml = SaveToString();
  if (destination.IsObject()) {
    auto stream = std::dynamic_pointer_cast<Stream>(destination.AsObject());
    if (!stream) RaiseAdo(err::InvalidArgument, kRecordsetSource, AdoDescription(err::InvalidArgument) + " (the destination is no Stream)");
    if (stream->Type() == adTypeText) stream->WriteText(xml);
    else stream->Write(xml);
  } else {
    std::string path = destination.ToString();
    std::FILE* f = std::fopen(path.c_str(), "wbx");
    if (!f) {
      if (errno == EEXIST) Raise(qv::err::FileAlreadyExists, kRecordsetSource);
      RaiseAdo(err::WriteFile, kRecordsetSource, AdoDescription(err::WriteFile) + " (" + path + ")");
    }
    bool ok = std::fwrite(xml.data(), 1, xml.size(), f) == xml.size();
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
      std::remove(path.c_str());
      RaiseAdo(err::WriteFile, kRecordsetSource, AdoDescription(err::WriteFile) + " (" + path + ")");
    }
  }
  SyncView();
  currentDeleted_ = false;
  pos_ = 0;
}

// ----- properties -----

void Recordset::SetLockType(long lockType) {
  if (store_) RaiseAdo(err::ObjectOpen, kRecordsetSource);
  if (lockType == adLockUnspecified) return;
  if (lockType < adLockReadOnly || lockType > adLockBatchOptimistic) RaiseAdo(err::InvalidArgument, kRecordsetSource);
  lockType_ = lockType;
  lockTypeSet_ = true;
}

void Recordset::SetCursorType(long cursorType) {
  if (store_) RaiseAdo(err::ObjectOpen, kRecordsetSource);
  if (cursorType < adOpenUnspecified || cursorType > adOpenStatic) RaiseAdo(err::InvalidArgument, kRecordsetSource);
  cursorType_ = cursorType;
}

void Recordset::SetCursorLocation(long location) {
  if (store_) RaiseAdo(err::ObjectOpen, kRecordsetSource);
  if (location != adUseClient && location != adUseServer && location != 1) RaiseAdo(err::InvalidArgument, kRecordsetSource);
}

Variant Recordset::ActiveConnection() const {
  if (connection_) return Variant(ObjectPtr(connection_));
  if (!connectionString_.empty()) return Variant(connectionString_);
  return Variant::Nothing();
}

void Recordset::SetActiveConnection(const Variant& connection) {
  if (connection.IsNothing() || connection.IsEmpty()) {
    connection_.reset();
    connectionString_.clear();
    return;
  }
  if (store_) RaiseAdo(err::ObjectOpen, kRecordsetSource);
  if (connection.IsObject()) {
    auto c = std::dynamic_pointer_cast<Connection>(connection.AsObject());
    if (!c) RaiseAdo(err::InvalidArgument, kRecordsetSource);
    connection_ = c;
    connectionString_.clear();
  } else {
    connectionString_ = connection.ToString();
    connection_.reset();
  }
}

void Recordset::SetMaxRecords(long n) {
  if (store_) RaiseAdo(err::ObjectOpen, kRecordsetSource);
  if (n < 0) RaiseAdo(err::InvalidArgument, kRecordsetSource);
  maxRecords_ = n;
}

bool Recordset::Supports(long option) const {
  bool writable = store_ && !store_->readOnly;
  long supported = adHoldRecords | adMovePrevious | adBookmark | adApproxPosition | adFind;
  if (writable) supported |= adAddNew | adDelete | adUpdate | adUpdateBatch;
  return (option & ~supported) == 0;
}

Variant Recordset::GetRows(long rows, const Variant& start, const Variant& fieldsArg) {
  RequireOpen();
  CommitPending();
  SyncView();
  if (!Omitted(start)) {
    pos_ = StartIndex(start);
    currentDeleted_ = false;
  }
  RequireCurrent();
  std::vector<std::size_t> columns;
  if (Omitted(fieldsArg)) {
    for (std::size_t i = 0; i < store_->fields.size(); ++i) columns.push_back(i);
  } else if (fieldsArg.IsArray()) {
    for (const Variant& f : fieldsArg.AsArray().data) columns.push_back(FieldIndex(f));
  } else {
    columns.push_back(FieldIndex(fieldsArg));
  }
  long available = static_cast<long>(view_.size()) - pos_;
  long n = rows < 0 ? available : std::min(rows, available);
  SafeArray a;
  a.lower = {0, 0};
  a.count = {static_cast<long>(columns.size()), n};
  a.data.reserve(columns.size() * static_cast<std::size_t>(n));
  for (long r = 0; r < n; ++r) {
    const Row& row = *view_[static_cast<std::size_t>(pos_ + r)];
    for (std::size_t c : columns) a.data.push_back(FieldValue(store_->fields[c], row.values[c]));
  }
  pos_ += n;
  return Variant(std::move(a));
}

}  // namespace qv::ado
