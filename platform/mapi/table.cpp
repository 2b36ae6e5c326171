#include "platform/mapi/table.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/mapi/errors.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"
#include "platform/sqlite/statement.h"

namespace qv::mapi {

namespace {

// Values of a few properties for many rows, read one property at a time
// across the folder rather than one row at a time.
class ColumnCache {
 public:
  ColumnCache(Store& store, ObjectId folder, bool assoc) : store_(store), folder_(folder), assoc_(assoc) {}

  void Load(PropTag tag) {
    PropTag canon = Canonical(tag);
    if (loaded_.count(canon)) return;
    loaded_[canon] = true;
    auto& col = values_[canon];
    sql::Stmt st(store_.Db(),
                 "SELECT o.id, p.tag, p.value FROM objects o JOIN props p ON p.obj = o.id AND p.tag BETWEEN ? AND ? "
                 "WHERE o.parent=? AND o.kind=2 AND o.assoc=? AND o.state=0");
    PropTag lo = TypeOf(canon) == PT_UNSPECIFIED ? MakeTag(IdOf(canon), 0) : canon;
    PropTag hi = TypeOf(canon) == PT_UNSPECIFIED ? MakeTag(IdOf(canon), 0xFFFF) : canon;
    st.Bind(1, std::int64_t{lo}).Bind(2, std::int64_t{hi}).Bind(3, std::int64_t{folder_});
    st.Bind(4, std::int64_t{assoc_ ? 1 : 0});
    while (st.Step()) {
      auto stored = static_cast<PropTag>(st.Int(1));
      PropMap one;
      one.Set(stored, Store::ReadColumn(st, 2, TypeOf(stored)));
      if (auto got = one.Get(tag)) col[st.Int(0)] = *got;
    }
  }

  std::optional<PropValue> Get(ObjectId id, PropTag tag) const {
    auto c = values_.find(Canonical(tag));
    if (c == values_.end()) return std::nullopt;
    auto it = c->second.find(id);
    if (it == c->second.end() || it->second.IsNull()) return std::nullopt;
    return it->second;
  }

 private:
  Store& store_;
  ObjectId folder_;
  bool assoc_;
  std::unordered_map<PropTag, bool> loaded_;
  std::unordered_map<PropTag, std::unordered_map<ObjectId, PropValue>> values_;
};

bool IsIdentity(PropTag tag) {
  switch (Canonical(tag)) {
    case tags::PR_ENTRYID:
    case tags::PR_LONGTERM_ENTRYID_FROM_TABLE:
    case tags::PR_RECORD_KEY:
    case tags::PR_INSTANCE_KEY:
    case tags::PR_PARENT_ENTRYID:
    case tags::PR_STORE_ENTRYID:
    case tags::PR_STORE_RECORD_KEY:
    case tags::PR_OBJECT_TYPE:
    case tags::PR_MESSAGE_FLAGS:
    case tags::PR_HASATTACH: return true;
    default: return false;
  }
}

using Positioned = std::vector<std::pair<std::int64_t, ObjectId>>;

// The entry of a list text that every text a Content test matches holds
// whole: the one before the pattern's first ";" when the text must start
// with the pattern, else one between two of its ";". Empty when there is none.
std::string_view WholeListEntry(std::string_view pattern, std::uint32_t fuzzy) {
  std::size_t cut = pattern.find(';');
  if (cut == std::string_view::npos) return {};
  if ((fuzzy & 0xFFFF) != FL_SUBSTRING && cut > 0) return pattern.substr(0, cut);
  for (std::size_t next = pattern.find(';', cut + 1); next != std::string_view::npos;
       cut = next, next = pattern.find(';', cut + 1)) {
    if (next > cut + 1) return pattern.substr(cut + 1, next - cut - 1);
  }
  return {};
}

// Every row that may satisfy `r`, read through the property index (its keys
// of whole values and of list entries), in the folder's order; nothing when
// a row the index cannot name might satisfy it. The rows are candidates: the
// restriction is still tested on each.
// An equality the property index answers: its matches all have a key of
// the property under the folder.
bool IsKeyedEquality(const Folder& folder, const Restriction& r) {
  return r.kind == Restriction::Kind::Property && r.relop == RelOp::EQ && !r.value.IsMulti() && !r.value.IsNull() &&
         folder.GetStore()->Keyed(r.tag);
}

std::optional<Positioned> IndexCandidates(const Folder& folder, const Restriction& r, bool associated) {
  switch (r.kind) {
    case Restriction::Kind::Property:
      if (!IsKeyedEquality(folder, r)) return std::nullopt;
      return folder.FindByPropertyPositioned(r.tag, r.value, associated);
    case Restriction::Kind::Content: {
      if (BaseType(TypeOf(Canonical(r.tag))) != PT_STRING8 || r.value.Type() != PT_STRING8 ||
          !folder.GetStore()->Keyed(r.tag)) {
        return std::nullopt;
      }
      const std::string_view entry = WholeListEntry(r.value.Str(), r.fuzzy);
      if (entry.empty()) return folder.FindByTextFragment(r.tag, r.value.Str(), associated);
      return folder.FindByListEntry(r.tag, entry, associated);
    }
    case Restriction::Kind::And:
      // Any term's candidates hold every match; the fewest are read.
      {
        std::optional<Positioned> fewest;
        for (const auto& c : r.children) {
          auto found = IndexCandidates(folder, c, associated);
          if (found && (!fewest || found->size() < fewest->size())) fewest = std::move(found);
        }
        return fewest;
      }
    case Restriction::Kind::Or: {
      // Several values of one property (addresses searched in a batch): when
      // no message of the folder holds the property at all, one probe of the
      // key index says so for all of them, where each would be looked up.
      std::map<std::uint16_t, int> termsOf;
      for (const auto& c : r.children) {
        if (IsKeyedEquality(folder, c)) ++termsOf[IdOf(Canonical(c.tag))];
      }
      std::set<std::uint16_t> absent;
      for (const auto& [id, terms] : termsOf) {
        if (terms > 1 && folder.HasNoIndexKeys(id)) absent.insert(id);
      }
      Positioned all;
      for (const auto& c : r.children) {
        if (!absent.empty() && IsKeyedEquality(folder, c) && absent.count(IdOf(Canonical(c.tag))) > 0) continue;
        auto found = IndexCandidates(folder, c, associated);
        if (!found) return std::nullopt;
        all.insert(all.end(), found->begin(), found->end());
      }
      std::sort(all.begin(), all.end());
      all.erase(std::unique(all.begin(), all.end()), all.end());
      return all;
    }
    default: return std::nullopt;
  }
}

// The restriction tested on a message read whole. The comparisons of a
// search (a score of equalities under one Or) test the stored values
// where they lie (SoleMatch's lone key too), instead of a copy of each
// made for each term; anything else is tested as Evaluate tests it.
bool HoldsFor(const Restriction& r, const Message& m) {
  switch (r.kind) {
    case Restriction::Kind::Or:
      return std::any_of(r.children.begin(), r.children.end(), [&m](const Restriction& c) { return HoldsFor(c, m); });
    case Restriction::Kind::And:
      return std::all_of(r.children.begin(), r.children.end(), [&m](const Restriction& c) { return HoldsFor(c, m); });
    case Restriction::Kind::Property:
      if (const PropValue* stored = m.Peek(r.tag)) return EvaluateProperty(r, *stored);
      break;
    default: break;
  }
  return Evaluate(r, [&m](PropTag tag) { return m.Get(tag); });
}

// How a column's cell is had without the row's message: from the row's
// entry id, from its object id, or from its stored property. Nothing for a
// cell the message computes from more than its own row (its parent's entry
// id, the attachment flags, the access it grants).
enum class CellSource { EntryId, InstanceKey, Stored };

std::optional<CellSource> CellSourceOf(PropTag tag) {
  switch (Canonical(tag)) {
    case tags::PR_ENTRYID:
    case tags::PR_RECORD_KEY:
    case tags::PR_LONGTERM_ENTRYID_FROM_TABLE: return CellSource::EntryId;
    case tags::PR_INSTANCE_KEY: return CellSource::InstanceKey;
    case tags::PR_PARENT_ENTRYID:
    case tags::PR_STORE_ENTRYID:
    case tags::PR_STORE_RECORD_KEY:
    case tags::PR_OBJECT_TYPE:
    case tags::PR_HASATTACH:
    case tags::PR_ACCESS:
    case tags::PR_ACCESS_LEVEL:
    case tags::PR_MESSAGE_FLAGS: return std::nullopt;
    default: return CellSource::Stored;
  }
}

// A computed cell as the message gives it: nothing when the column asks
// for another type.
std::optional<PropValue> TypedCell(PropTag tag, PropValue v) {
  if (TypeOf(tag) != PT_UNSPECIFIED && TypeOf(tag) != v.Type()) return std::nullopt;
  return v;
}

// Rows a table must hold, and rows read one by one from it, before its
// columns are read across the folder: a caller that reads one row of a big
// table (a find, then the row found) reads no whole columns.
constexpr std::size_t kColumnReadRows = 64;
constexpr long kRowsReadFirst = 16;
// The most messages of matching rows a table keeps for TakeRowMessages.
constexpr std::size_t kRowMessagesKept = 256;

}  // namespace

// The table's columns read across the folder at one state of the store:
// each live message's entry id and, per column, the cells of the messages
// that have the property.
class Table::ColumnCells {
 public:
  ColumnCells(Store& store, const Folder& folder, bool associated, const std::vector<PropTag>& columns)
      : stamp_(store.Stamp()), columns_(columns) {
    sql::Stmt live(store.Db(), "SELECT id, eid FROM objects WHERE parent=? AND kind=2 AND assoc=? AND state=0");
    live.Bind(1, std::int64_t{folder.Id()}).Bind(2, std::int64_t{associated ? 1 : 0});
    while (live.Step()) entryIds_.emplace(live.Int(0), live.Blob(1));
    values_.resize(columns_.size());
    for (std::size_t c = 0; c < columns_.size(); ++c) {
      if (CellSourceOf(columns_[c]) != CellSource::Stored) continue;
      // The same column asked twice is read once.
      bool repeated = false;
      for (std::size_t before = 0; before < c && !repeated; ++before) {
        if (columns_[before] == columns_[c]) {
          values_[c] = values_[before];
          repeated = true;
        }
      }
      if (!repeated) values_[c] = ReadColumn(store, folder, associated, columns_[c]);
    }
  }

  const Store::ContentsStamp& Stamp() const { return stamp_; }

  // The row as the message of `id` answers it; nothing for a message that
  // is not a live one of the folder.
  std::optional<Row> RowOf(ObjectId id) const {
    auto live = entryIds_.find(id);
    if (live == entryIds_.end()) return std::nullopt;
    Row row;
    row.reserve(columns_.size());
    for (std::size_t c = 0; c < columns_.size(); ++c) {
      const PropTag tag = columns_[c];
      switch (*CellSourceOf(tag)) {
        case CellSource::EntryId:
          row.push_back(live->second.empty() ? std::nullopt : TypedCell(tag, PropValue::Binary(live->second)));
          break;
        case CellSource::InstanceKey: {
          Bytes k(4);
          for (int i = 0; i < 4; ++i) k[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(id >> (8 * i));
          row.push_back(TypedCell(tag, PropValue::Binary(std::move(k))));
          break;
        }
        case CellSource::Stored: {
          const auto& column = *values_[c];
          auto cell = column.find(id);
          row.push_back(cell == column.end() ? std::nullopt : std::optional<PropValue>(cell->second));
          break;
        }
      }
    }
    return row;
  }

 private:
  using Column = std::unordered_map<ObjectId, PropValue>;

  // Each message's stored value of the property under the column's tag, as
  // the message's own property set answers a read of that tag.
  static std::shared_ptr<Column> ReadColumn(Store& store, const Folder& folder, bool associated, PropTag tag) {
    auto column = std::make_shared<Column>();
    const PropTag canon = Canonical(tag);
    const PropTag lo = TypeOf(canon) == PT_UNSPECIFIED ? MakeTag(IdOf(canon), 0) : canon;
    const PropTag hi = TypeOf(canon) == PT_UNSPECIFIED ? MakeTag(IdOf(canon), 0xFFFF) : canon;
    sql::Stmt st(store.Db(),
                 "SELECT o.id, p.tag, p.value FROM objects o JOIN props p ON p.obj = o.id AND p.tag BETWEEN ? AND ? "
                 "WHERE o.parent=? AND o.kind=2 AND o.assoc=? AND o.state=0");
    st.Bind(1, std::int64_t{lo}).Bind(2, std::int64_t{hi}).Bind(3, std::int64_t{folder.Id()});
    st.Bind(4, std::int64_t{associated ? 1 : 0});
    while (st.Step()) {
      const auto stored = static_cast<PropTag>(st.Int(1));
      PropMap one;
      one.Set(stored, Store::ReadColumn(st, 2, TypeOf(stored)));
      if (auto got = one.Get(tag)) column->insert_or_assign(st.Int(0), std::move(*got));
    }
    return column;
  }

  Store::ContentsStamp stamp_;
  std::vector<PropTag> columns_;
  std::unordered_map<ObjectId, Bytes> entryIds_;
  std::vector<std::shared_ptr<Column>> values_;
};

Table::Table(FolderPtr folder, bool associated) : folder_(std::move(folder)), associated_(associated) {}

const std::vector<PropTag>& Table::DefaultColumns() {
  static const std::vector<PropTag> columns{tags::PR_ENTRYID, tags::PR_INSTANCE_KEY, tags::PR_MESSAGE_CLASS,
                                            tags::PR_SUBJECT};
  return columns;
}

Table::~Table() = default;

void Table::SetColumns(std::vector<PropTag> columns) {
  columns_ = std::move(columns);
  ownColumns_ = true;
  cells_.reset();
  rowsRead_ = 0;
}

void Table::Restrict(std::optional<Restriction> r) {
  restriction_ = std::move(r);
  valid_ = false;
  cursor_ = 0;
}

void Table::Sort(std::vector<SortKey> keys) {
  sort_ = std::move(keys);
  valid_ = false;
  cursor_ = 0;
}

std::optional<PropValue> Table::ReadCell(ObjectId id, PropTag tag) {
  MessagePtr m = folder_->GetStore()->MessageById(id);
  return m->Get(tag);
}

std::optional<MessagePtr> Table::SoleMatch(const FolderPtr& folder, const Restriction& r, bool associated) {
  // The rest of IsKeyedEquality (a single value, a keyed property) is
  // KeyHolders' own test: not asked of the store twice.
  if (r.kind != Restriction::Kind::Property || r.relop != RelOp::EQ) return std::nullopt;
  const std::optional<std::vector<ObjectId>> holders = folder->KeyHolders(r.tag, r.value, 2);
  // Several holders are put in the folder's order by the join.
  if (!holders || holders->size() > 1) return std::nullopt;
  if (holders->empty()) return MessagePtr();
  // The join's test of the holder's row - live, of these contents - made
  // on the message that is read for the restriction's test anyway.
  MessagePtr message = Message::LoadLive(folder->GetStore(), holders->front());
  if (!message || message->IsAssociated() != associated) return MessagePtr();
  // The key's property is mostly stored as asked: tested where it is.
  return HoldsFor(r, *message) ? message : MessagePtr();
}

void Table::Materialize() {
  if (valid_) return;
  Store& store = *folder_->GetStore();
  std::vector<ObjectId> candidates;
  if (std::optional<MessagePtr> sole = restriction_ ? SoleMatch(folder_, *restriction_, associated_) : std::nullopt) {
    // One candidate at most, its message read whole: the test asks that
    // message alone, and one row needs no order.
    rows_.clear();
    firstRowMessage_ = nullptr;
    firstRowKept_ = false;
    rowMessages_.clear();
    if (*sole) {
      rows_.push_back((*sole)->Id());
      firstRowMessage_ = std::move(*sole);
      // Handed out as a row's message too, without a map of one.
      firstRowKept_ = !store.Db().InTransaction();
    }
    valid_ = true;
    cursor_ = std::min<long>(cursor_, static_cast<long>(rows_.size()));
    return;
  }
  std::unordered_map<ObjectId, MessagePtr> opened;
  std::optional<Positioned> indexed;
  if (restriction_) indexed = IndexCandidates(*folder_, *restriction_, associated_);
  if (indexed) {
    candidates.reserve(indexed->size());
    for (const auto& c : *indexed) candidates.push_back(c.second);
  } else {
    candidates = folder_->ContentIds(associated_);
  }
  // Rows are read through their message when few, through whole columns when many.
  const bool few = candidates.size() < 64 || indexed.has_value();
  ColumnCache cache(store, folder_->Id(), associated_);
  auto message = [&](ObjectId id) -> Message& {
    auto& m = opened[id];
    if (!m) m = store.MessageById(id);
    return *m;
  };
  auto reader = [&](ObjectId id) {
    return [&, id](PropTag tag) -> std::optional<PropValue> {
      if (few || IsIdentity(tag)) return message(id).Get(tag);
      cache.Load(tag);
      return cache.Get(id, tag);
    };
  };
  rows_.clear();
  if (restriction_) {
    for (ObjectId id : candidates) {
      if (few ? HoldsFor(*restriction_, message(id)) : Evaluate(*restriction_, reader(id))) rows_.push_back(id);
    }
  } else {
    rows_ = std::move(candidates);
  }
  if (!sort_.empty()) {
    std::unordered_map<ObjectId, std::vector<std::optional<PropValue>>> keys;
    for (ObjectId id : rows_) {
      auto read = reader(id);
      auto& k = keys[id];
      for (const auto& s : sort_) k.push_back(read(s.tag));
    }
    std::stable_sort(rows_.begin(), rows_.end(), [&](ObjectId a, ObjectId b) {
      const auto& ka = keys[a];
      const auto& kb = keys[b];
      for (std::size_t i = 0; i < sort_.size(); ++i) {
        int c;
        if (!ka[i] && !kb[i]) c = 0;
        else if (!ka[i]) c = -1;
        else if (!kb[i]) c = 1;
        else c = CompareValues(*ka[i], *kb[i]);
        if (sort_[i].descending) c = -c;
        if (c != 0) return c < 0;
      }
      return false;
    });
  }
  firstRowMessage_ = nullptr;
  firstRowKept_ = false;
  rowMessages_.clear();
  if (!rows_.empty()) {
    auto first = opened.find(rows_.front());
    if (first != opened.end()) firstRowMessage_ = first->second;
  }
  if (!opened.empty() && rows_.size() <= kRowMessagesKept && !store.Db().InTransaction()) {
    for (ObjectId id : rows_) {
      auto read = opened.find(id);
      if (read != opened.end()) rowMessages_.emplace(id, read->second);
    }
  }
  valid_ = true;
  cursor_ = std::min<long>(cursor_, static_cast<long>(rows_.size()));
}

long Table::RowCount() {
  Materialize();
  return static_cast<long>(rows_.size());
}

void Table::SeekRow(long position) {
  Materialize();
  cursor_ = std::clamp<long>(position, 0, static_cast<long>(rows_.size()));
}

ObjectId Table::RowId(long index) {
  Materialize();
  if (index < 0 || index >= static_cast<long>(rows_.size())) Fail(err::NOT_FOUND, "no table row " + std::to_string(index));
  return rows_[static_cast<std::size_t>(index)];
}

std::optional<Row> Table::CachedRow(ObjectId id) {
  if (rows_.size() < kColumnReadRows || ++rowsRead_ <= kRowsReadFirst) return std::nullopt;
  for (PropTag c : Columns()) {
    if (!CellSourceOf(c)) return std::nullopt;
  }
  Store& store = *folder_->GetStore();
  // What is read inside a transaction may be undone without the store's
  // stamp moving: such reads keep nothing.
  if (store.Db().InTransaction()) {
    cells_.reset();
    return std::nullopt;
  }
  if (!cells_ || !(cells_->Stamp() == store.Stamp())) {
    cells_.reset();
    cells_ = std::make_unique<ColumnCells>(store, *folder_, associated_, Columns());
  }
  return cells_->RowOf(id);
}

Row Table::GetRow(long index) {
  ObjectId id = RowId(index);
  if (std::optional<Row> cached = CachedRow(id)) return std::move(*cached);
  MessagePtr m = folder_->GetStore()->MessageById(id);
  Row row;
  const std::vector<PropTag>& columns = Columns();
  row.reserve(columns.size());
  for (PropTag c : columns) row.push_back(m->Get(c));
  return row;
}

std::unordered_map<ObjectId, MessagePtr> Table::TakeRowMessages() {
  Materialize();
  MessagePtr first = std::exchange(firstRowMessage_, nullptr);
  std::unordered_map<ObjectId, MessagePtr> taken = std::exchange(rowMessages_, {});
  if (std::exchange(firstRowKept_, false) && first) taken.emplace(rows_.front(), std::move(first));
  return taken;
}

MessagePtr Table::OpenRow(long index) {
  const ObjectId id = RowId(index);
  if (index == 0) {
    rowMessages_.erase(id);
    firstRowKept_ = false;
  }
  if (index == 0 && firstRowMessage_) return std::exchange(firstRowMessage_, nullptr);
  return folder_->GetStore()->MessageById(id);
}

std::optional<Row> Table::QueryRow() {
  Materialize();
  if (cursor_ >= static_cast<long>(rows_.size())) return std::nullopt;
  return GetRow(cursor_++);
}

bool Table::FindRow(const Restriction& r, bool forward) {
  Materialize();
  Store& store = *folder_->GetStore();
  const long n = static_cast<long>(rows_.size());
  for (long i = cursor_; forward ? i < n : i >= 0; i += forward ? 1 : -1) {
    if (i >= n) continue;
    MessagePtr m = store.MessageById(rows_[static_cast<std::size_t>(i)]);
    if (Evaluate(r, [&](PropTag t) { return m->Get(t); })) {
      cursor_ = i;
      return true;
    }
  }
  return false;
}

}  // namespace qv::mapi
