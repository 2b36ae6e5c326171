#include "platform/mapi/table.h"

#include <algorithm>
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
std::optional<Positioned> IndexCandidates(const Folder& folder, const Restriction& r, bool associated) {
  switch (r.kind) {
    case Restriction::Kind::Property:
      if (r.relop != RelOp::EQ || r.value.IsMulti() || r.value.IsNull() || !Store::Indexed(r.tag)) return std::nullopt;
      return folder.FindByPropertyPositioned(r.tag, r.value, associated);
    case Restriction::Kind::Content: {
      if (BaseType(TypeOf(Canonical(r.tag))) != PT_STRING8 || r.value.Type() != PT_STRING8 || !Store::Indexed(r.tag)) {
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
      Positioned all;
      for (const auto& c : r.children) {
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

}  // namespace

Table::Table(FolderPtr folder, bool associated)
    : folder_(std::move(folder)),
      associated_(associated),
      columns_{tags::PR_ENTRYID, tags::PR_INSTANCE_KEY, tags::PR_MESSAGE_CLASS, tags::PR_SUBJECT} {}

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

void Table::Materialize() {
  if (valid_) return;
  Store& store = *folder_->GetStore();
  std::vector<ObjectId> candidates;
  const std::optional<Positioned> indexed =
      restriction_ ? IndexCandidates(*folder_, *restriction_, associated_) : std::nullopt;
  if (indexed) {
    candidates.reserve(indexed->size());
    for (const auto& c : *indexed) candidates.push_back(c.second);
  } else {
    candidates = folder_->ContentIds(associated_);
  }
  // Rows are read through their message when few, through whole columns when many.
  const bool few = candidates.size() < 64 || indexed.has_value();
  ColumnCache cache(store, folder_->Id(), associated_);
  std::unordered_map<ObjectId, MessagePtr> opened;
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
      if (Evaluate(*restriction_, reader(id))) rows_.push_back(id);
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
  if (!rows_.empty()) {
    auto first = opened.find(rows_.front());
    if (first != opened.end()) firstRowMessage_ = first->second;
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

Row Table::GetRow(long index) {
  ObjectId id = RowId(index);
  MessagePtr m = folder_->GetStore()->MessageById(id);
  Row row;
  row.reserve(columns_.size());
  for (PropTag c : columns_) row.push_back(m->Get(c));
  return row;
}

MessagePtr Table::OpenRow(long index) {
  const ObjectId id = RowId(index);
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
