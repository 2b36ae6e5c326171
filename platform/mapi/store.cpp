#include "platform/mapi/store.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <functional>
#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <system_error>

#include "platform/automation/try.h"
#include "platform/mapi/clock.h"
#include "platform/mapi/errors.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store_layout.h"
#include "platform/mapi/text.h"
#include "platform/sqlite/database.h"
#include "platform/sqlite/statement.h"
#include "platform/sqlite/transaction.h"

namespace qv::mapi {

using layout::kFormat;
using layout::kSchemaVersion;

namespace {

// Object kinds in the objects table.
constexpr int kFolder = 1, kMessage = 2;

// Index keys are the first bytes of a value: enough to find candidates, which
// the caller then compares in full.
constexpr std::size_t kKeyPrefix = Store::kIndexKeyLength;

// ----- value encoding -----

void PutU32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutU64(Bytes& b, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
std::uint32_t GetU32(const Bytes& b, std::size_t& p) {
  if (p + 4 > b.size()) Fail(err::CORRUPT_DATA, "truncated multi-valued property");
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(b[p + i]) << (8 * i);
  p += 4;
  return v;
}
std::uint64_t GetU64(const Bytes& b, std::size_t& p) {
  if (p + 8 > b.size()) Fail(err::CORRUPT_DATA, "truncated multi-valued property");
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(b[p + i]) << (8 * i);
  p += 8;
  return v;
}

bool IsIntType(PropType t) {
  return t == PT_I2 || t == PT_LONG || t == PT_I8 || t == PT_BOOLEAN || t == PT_CURRENCY || t == PT_ERROR;
}
bool IsRealType(PropType t) { return t == PT_R4 || t == PT_DOUBLE || t == PT_SYSTIME || t == PT_APPTIME; }

PropValue MakeScalar(PropType t, std::int64_t i, double d, std::string s, Bytes b) {
  switch (t) {
    case PT_I2: return PropValue::Short(static_cast<std::int16_t>(i));
    case PT_LONG: return PropValue::Long(static_cast<std::int32_t>(i));
    case PT_I8: return PropValue::I8(i);
    case PT_BOOLEAN: return PropValue::Boolean(i != 0);
    case PT_CURRENCY: return PropValue::Currency(i);
    case PT_ERROR: return PropValue::Error(static_cast<std::int32_t>(i));
    case PT_R4: return PropValue::Float(static_cast<float>(d));
    case PT_DOUBLE: return PropValue::Double(d);
    case PT_SYSTIME: return PropValue::Systime(qv::Date{d});
    case PT_APPTIME: return PropValue::AppTime(qv::Date{d});
    case PT_STRING8: return PropValue::String(std::move(s));
    case PT_BINARY: return PropValue::Binary(std::move(b));
    case PT_CLSID: return PropValue::Clsid(b);
    default: Fail(err::CORRUPT_DATA, "unknown property type " + std::to_string(t));
  }
}

Bytes EncodeMulti(const PropValue& v) {
  Bytes out;
  const auto& items = v.Values();
  PutU32(out, static_cast<std::uint32_t>(items.size()));
  PropType t = BaseType(v.Type());
  for (const auto& e : items) {
    if (IsIntType(t)) {
      PutU64(out, static_cast<std::uint64_t>(e.Int()));
    } else if (IsRealType(t)) {
      double d = e.Real();
      std::uint64_t bits;
      std::memcpy(&bits, &d, 8);
      PutU64(out, bits);
    } else if (t == PT_STRING8) {
      PutU32(out, static_cast<std::uint32_t>(e.Str().size()));
      out.insert(out.end(), e.Str().begin(), e.Str().end());
    } else {
      PutU32(out, static_cast<std::uint32_t>(e.Bin().size()));
      out.insert(out.end(), e.Bin().begin(), e.Bin().end());
    }
  }
  return out;
}

PropValue DecodeMulti(PropType mvType, const Bytes& b) {
  std::size_t p = 0;
  std::uint32_t n = GetU32(b, p);
  PropType t = BaseType(mvType);
  std::vector<PropValue> items;
  for (std::uint32_t i = 0; i < n; ++i) {
    if (IsIntType(t)) {
      items.push_back(MakeScalar(t, static_cast<std::int64_t>(GetU64(b, p)), 0, {}, {}));
    } else if (IsRealType(t)) {
      std::uint64_t bits = GetU64(b, p);
      double d;
      std::memcpy(&d, &bits, 8);
      items.push_back(MakeScalar(t, 0, d, {}, {}));
    } else {
      std::uint32_t len = GetU32(b, p);
      if (p + len > b.size()) Fail(err::CORRUPT_DATA, "truncated multi-valued property");
      Bytes part(b.begin() + static_cast<long>(p), b.begin() + static_cast<long>(p + len));
      p += len;
      if (t == PT_STRING8) items.push_back(PropValue::String(std::string(part.begin(), part.end())));
      else items.push_back(MakeScalar(t, 0, 0, {}, std::move(part)));
    }
  }
  return PropValue::Multi(t, std::move(items));
}

void BindValue(sql::Stmt& st, int i, const PropValue& v) {
  PropType t = v.Type();
  if (IsMultiValued(t)) st.Bind(i, EncodeMulti(v));
  else if (IsIntType(t)) st.Bind(i, v.Int());
  else if (IsRealType(t)) st.Bind(i, v.Real());
  else if (t == PT_STRING8) st.Bind(i, std::string_view(v.Str()));
  else st.Bind(i, v.Bin());
}

// The types whose values may be kept apart: those that can be long, and
// whose rows never hold an integer of their own.
bool CanBeApart(PropType t) { return IsMultiValued(t) || t == PT_STRING8 || t == PT_BINARY; }

// The bytes a value takes in its row (a multi-valued one's as EncodeMulti
// writes them), without making them: what decides whether it is kept apart.
std::size_t StoredBytes(const PropValue& v) {
  const PropType t = v.Type();
  if (t == PT_STRING8) return v.Str().size();
  if (t == PT_BINARY) return v.Bin().size();
  if (!IsMultiValued(t)) return 0;
  const PropType element = BaseType(t);
  std::size_t n = 4;
  for (const auto& e : v.Values()) {
    if (element == PT_STRING8) n += 4 + e.Str().size();
    else if (IsIntType(element) || IsRealType(element)) n += 8;
    else n += 4 + e.Bin().size();
  }
  return n;
}

PropValue ReadInline(const sql::Stmt& st, int col, PropType t) {
  // The types nearly every stored row has, straight to their values.
  switch (t) {
    case PT_STRING8: return PropValue::String(st.Text(col));
    case PT_BINARY: return PropValue::Binary(st.Blob(col));
    case PT_LONG: return PropValue::Long(static_cast<std::int32_t>(st.Int(col)));
    case PT_BOOLEAN: return PropValue::Boolean(st.Int(col) != 0);
    case PT_SYSTIME: return PropValue::Systime(qv::Date{st.Real(col)});
    default: break;
  }
  if (IsMultiValued(t)) return DecodeMulti(t, st.Blob(col));
  if (IsIntType(t)) return MakeScalar(t, st.Int(col), 0, {}, {});
  if (IsRealType(t)) return MakeScalar(t, 0, st.Real(col), {}, {});
  if (t == PT_STRING8) return PropValue::String(st.Text(col));
  return MakeScalar(t, 0, 0, {}, st.Blob(col));
}

// A value kept apart, read straight from its pages into the value's own
// memory: not into a statement's buffer first and copied from there.
PropValue ReadApart(sql::Connection& db, std::int64_t row, PropType t) {
  auto* file = dynamic_cast<sql::Db*>(&db);
  PropValue value;
  bool found = false;
  if (file && t == PT_STRING8) {
    std::string text;
    found = file->ReadBlob(
        layout::kLargeValuesTable, "value", row, [&text](std::size_t n) { text.reserve(n); },
        [&text](std::string_view part) { text.append(part); });
    value = PropValue::String(std::move(text));
  } else if (file) {
    Bytes bytes;
    found = file->ReadBlob(
        layout::kLargeValuesTable, "value", row, [&bytes](std::size_t n) { bytes.reserve(n); },
        [&bytes](std::string_view part) {
          // Of the element type itself: one block copy, not a loop of conversions.
          const auto* first = reinterpret_cast<const std::uint8_t*>(part.data());
          bytes.insert(bytes.end(), first, first + part.size());
        });
    if (found) value = IsMultiValued(t) ? DecodeMulti(t, bytes) : MakeScalar(t, 0, 0, {}, std::move(bytes));
  }
  if (!found) {
    Fail(err::CORRUPT_DATA, "the store is damaged: the value kept apart in row " + std::to_string(row) + " is missing");
  }
  return value;
}

PropValue ReadValue(const sql::Stmt& st, int col, PropType t) {
  // The column's kind and value in one call: the rows of nearly every value
  // hold the kind of its type, and read in one step each.
  const sql::Cell cell = st.CellAt(col);
  if (CanBeApart(t) && cell.kind == sql::ColumnKind::Integer) return ReadApart(st.Database(), cell.integer, t);
  switch (t) {
    case PT_STRING8:
      if (cell.kind == sql::ColumnKind::Text) return PropValue::String(std::string(cell.bytes));
      break;
    case PT_BINARY:
      if (cell.kind == sql::ColumnKind::Blob) return PropValue::Binary(sql::BytesOf(cell.bytes));
      break;
    case PT_LONG:
      if (cell.kind == sql::ColumnKind::Integer) return PropValue::Long(static_cast<std::int32_t>(cell.integer));
      break;
    case PT_BOOLEAN:
      if (cell.kind == sql::ColumnKind::Integer) return PropValue::Boolean(cell.integer != 0);
      break;
    case PT_SYSTIME:
      if (cell.kind == sql::ColumnKind::Real) return PropValue::Systime(qv::Date{cell.real});
      break;
    default: break;
  }
  // Any other type, or a row holding another kind, as SQLite converts it.
  return ReadInline(st, col, t);
}

// Values up to this size are written into their pages in place, after the
// row is made holding as many zeros; a larger one is bound whole. In place
// saves two copies of the value (the bound parameter and the record SQLite
// builds), but a value larger than about half the connection's page cache
// (2,000 KiB by default) would have its pages of zeros written to the log
// before they are filled, and then again.
constexpr std::size_t kInPlaceWriteBytes = std::size_t{1} << 20;

// The index key of a text (its first bytes, case folded) and of bytes
// (their first bytes): one rule for the keys written and for a save's
// test of whether a changed value keeps its key.
std::string IndexTextKey(std::string_view text) { return FoldCase(text.substr(0, kKeyPrefix)); }

Bytes IndexBytesKey(const Bytes& bytes) {
  return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), kKeyPrefix)));
}

// Whether two scalar values of one type have the same index key (so a
// long text that changed after its key's first bytes keeps its key).
bool SameKey(const PropValue& a, const PropValue& b) {
  const PropType t = a.Type();
  if (t != b.Type() || a.IsMulti()) return false;
  if (IsIntType(t)) return a.Int() == b.Int();
  if (IsRealType(t)) return false;
  if (t == PT_STRING8) return IndexTextKey(a.Str()) == IndexTextKey(b.Str());
  if (t != PT_BINARY) return false;
  return IndexBytesKey(a.Bin()) == IndexBytesKey(b.Bin());
}

// Binds the index key of one scalar value.
void BindKey(sql::Stmt& st, int i, const PropValue& v) {
  PropType t = v.Type();
  if (IsIntType(t)) {
    st.Bind(i, v.Int());
  } else if (IsRealType(t)) {
    st.Bind(i, v.Real());
  } else if (t == PT_STRING8) {
    const std::string k = IndexTextKey(v.Str());
    st.Bind(i, std::string_view(k));
  } else {
    st.Bind(i, IndexBytesKey(v.Bin()));
  }
}

// The rows a save adds to `props` go in by statements of many rows: a
// statement a row opened the table's cursor afresh and sought the row's
// place from the root for every row, and its stepping, halting and
// resetting cost about as much as the row's own insert. A connection keeps
// one prepared statement for each count of rows up to kRowsPerStatementMost.
// Inside a transaction a statement of several rows keeps a statement
// journal, a copy of each page it changes made before the change: a page
// that two statements of a save change is copied twice, so a new message's
// rows and keys go in by one statement each where 64 allow.
// The index keys of a message keyed whole (a new one) go in the same way;
// those of a changed message stay a statement each: its keys land in the
// middle of the key index, and in one statement of many rows those inserts
// cost more than the statements saved (a mail's save after its links).
constexpr std::size_t kRowsPerStatementMost = 64;
// A statement's text for each count from 1 to kRowsPerStatementMost: `head`,
// then `one` that many times with `between` between them, then `tail`.
using CountedTexts = std::array<std::string, kRowsPerStatementMost + 1>;

CountedTexts MakeCountedTexts(std::string_view head, std::string_view one, std::string_view between,
                              std::string_view tail) {
  CountedTexts texts;
  for (std::size_t count = 1; count <= kRowsPerStatementMost; ++count) {
    std::string& text = texts[count];
    text = head;
    for (std::size_t i = 0; i < count; ++i) {
      if (i != 0) text += between;
      text += one;
    }
    text += tail;
  }
  return texts;
}

// Runs the statements of `texts` over `count` items, as few as the counts
// allow, in the order given; bind(st, item, parameter) binds one item's
// values from that parameter on, and each statement's own come first.
// `most`: the most items a statement takes (at most kRowsPerStatementMost).
template <class BindItem>
void RunCounted(sql::Connection& db, const CountedTexts& texts, int ownParameters, int itemParameters,
                std::size_t count, const BindItem& bind, const std::function<void(sql::Stmt&)>& bindOwn = {},
                std::size_t most = kRowsPerStatementMost) {
  for (std::size_t done = 0; done < count;) {
    const std::size_t n = std::min({count - done, most, kRowsPerStatementMost});
    sql::Stmt st(db, texts[n]);
    if (bindOwn) bindOwn(st);
    for (std::size_t i = 0; i < n; ++i) bind(st, done + i, ownParameters + static_cast<int>(i) * itemParameters + 1);
    st.Run();
    done += n;
  }
}

// New rows and rows whose value changed alike: a changed row is written
// over in its place, instead of being deleted by a statement of its own and
// inserted again.
const CountedTexts& PropsUpsertTexts() {
  static const CountedTexts texts =
      MakeCountedTexts("INSERT INTO props(obj, tag, value) VALUES", "(?,?,?)", ",",
                       " ON CONFLICT(obj, tag) DO UPDATE SET value = excluded.value");
  return texts;
}

// An object's keys of several tags: the look through the object's keys
// (each read from its row for the tag) is made once for them all, not once
// for each tag.
const CountedTexts& KeysOfTagsDeleteTexts() {
  static const CountedTexts texts = MakeCountedTexts("DELETE FROM keys WHERE obj=? AND tag IN (", "?", ",", ")");
  return texts;
}

// The index keys a save makes, in the order made.
const CountedTexts& KeysInsertTexts() {
  static const CountedTexts texts =
      MakeCountedTexts("INSERT INTO keys(folder, tag, key, obj) VALUES", "(?,?,?,?)", ",", "");
  return texts;
}

Bytes RandomBytes(std::size_t n) {
  Bytes out;
  while (out.size() < n) {
    Guid g = Guid::Random();
    out.insert(out.end(), g.bytes.begin(), g.bytes.end());
  }
  out.resize(n);
  return out;
}

}  // namespace

const std::vector<DefaultFolderDef>& DefaultFolderDefs() {
  static const std::vector<DefaultFolderDef> specs = {
      {DefaultFolder::DeletedItems, "Deleted Items", "IPF.Note"},
      {DefaultFolder::Inbox, "Inbox", "IPF.Note"},
      {DefaultFolder::Outbox, "Outbox", "IPF.Note"},
      {DefaultFolder::SentItems, "Sent Items", "IPF.Note"},
      {DefaultFolder::Calendar, "Calendar", "IPF.Appointment"},
      {DefaultFolder::Contacts, "Contacts", "IPF.Contact"},
      {DefaultFolder::Journal, "Journal", "IPF.Journal"},
      {DefaultFolder::Notes, "Notes", "IPF.StickyNote"},
      {DefaultFolder::Tasks, "Tasks", "IPF.Task"},
      {DefaultFolder::Drafts, "Drafts", "IPF.Note"},
  };
  return specs;
}

namespace {
std::string DefaultKey(DefaultFolder which) { return "default." + std::to_string(static_cast<int>(which)); }

// Whether no other property of the map shares the tag's id (the id's list
// entries are keyed under one tag whatever the type).
template <typename Props>
bool SoleTagOfItsId(const Props& props, PropTag tag) {
  const auto first = props.lower_bound(MakeTag(IdOf(tag), 0));
  const auto end = props.upper_bound(MakeTag(IdOf(tag), 0xFFFF));
  return first != end && first->first == tag && std::next(first) == end;
}

// The entry keys a list text drops and gains when it changes from
// `before` to `after`.
struct ListEntryChange {
  std::vector<std::string> gone;
  std::vector<std::string> come;
};

ListEntryChange ListEntriesChange(std::string_view before, std::string_view after) {
  std::vector<std::string> was;
  std::vector<std::string> now;
  std::unordered_set<std::string> seenBefore;
  std::unordered_set<std::string> seenAfter;
  Store::AppendListEntries(before, was, seenBefore);
  Store::AppendListEntries(after, now, seenAfter);
  ListEntryChange change;
  for (std::string& entry : was) {
    if (seenAfter.count(entry) == 0) change.gone.push_back(std::move(entry));
  }
  for (std::string& entry : now) {
    if (seenBefore.count(entry) == 0) change.come.push_back(std::move(entry));
  }
  return change;
}
}  // namespace

Store::~Store() = default;

void Store::OnUndo(std::function<void()> undo) {
  if (units_ > 0) undos_.push_back(std::move(undo));
}

std::size_t Store::OpenUnit() {
  if (units_ == 0) ++unitSerial_;
  ++units_;
  return undos_.size();
}

void Store::CloseUnit(std::size_t mark, bool kept) {
  if (units_ > 0) --units_;
  if (kept && units_ == 0 && !db_->InTransaction()) committedUnitSerial_ = unitSerial_;
  if (!kept || units_ == 0) ++unitSerial_;
  if (kept) {
    // Held for the level outside, which may still be undone; once the
    // outermost unit has committed they are the store's.
    if (units_ == 0) {
      undos_.clear();
      SettleNamesInDoubt();
    }
    return;
  }
  while (undos_.size() > mark) {
    auto undo = std::move(undos_.back());
    undos_.pop_back();
    undo();
  }
  // The names the undone transaction added are gone with it, their ids free
  // for the next names.
  if (units_ == 0 && !db_->InTransaction()) namesInDoubt_.clear();
}

void Store::Build(StoreKind kind, StoreOptions o, bool tablesMade) {
  kind_ = kind;
  sql::Transaction tx(*db_);
  if (!tablesMade && db_->GetDialect() == sql::Dialect::PostgreSQL) {
    db_->Exec(layout::kServerSchema);
  } else if (!tablesMade) {
    db_->Exec(layout::kSchema);
    db_->Exec(layout::kLargeValues);
    db_->Exec(layout::kIndexes);
  }
  if (o.displayName.empty()) {
    o.displayName = kind == StoreKind::Mailbox  ? "Mailbox - " + (o.ownerName.empty() ? o.alias : o.ownerName)
                    : kind == StoreKind::Public ? "Public Folders"
                                                : "Personal Folders";
  }
  if (o.rootName.empty()) {
    o.rootName = kind == StoreKind::Mailbox  ? "Top of Information Store"
                 : kind == StoreKind::Public ? "IPM_SUBTREE"
                                             : "Top of Personal Folders";
  }
  if (o.filePath.empty()) o.filePath = path_;
  providerUid_ = RandomBytes(16);
  dbGuid_ = RandomBytes(16);
  eid::StoreIdInfo info;
  info.kind = kind;
  info.providerUid = providerUid_;
  info.server = o.server;
  if (kind == StoreKind::Mailbox) {
    info.distinguishedName = "/o=" + o.organisation + "/ou=" + o.site + "/cn=Recipients/cn=" + o.alias;
  } else if (kind == StoreKind::Public) {
    info.distinguishedName = "/o=" + o.organisation + "/ou=" + o.site + "/cn=Configuration/cn=Servers";
  } else {
    info.path = o.filePath;
  }
  storeId_ = eid::StoreId(info);
  storeIdHex_ = ToHex(storeId_);

  SetMeta("format", std::string(kFormat));
  SetMeta("version", kSchemaVersion);
  SetMeta("kind", static_cast<std::int64_t>(kind));
  SetMeta("provider", providerUid_);
  SetMeta("dbguid", dbGuid_);
  SetMeta("storeid", storeId_);
  SetMeta("sequence", std::int64_t{0});
  SetProp(tags::PR_DISPLAY_NAME, PropValue::String(o.displayName));
  SetProp(tags::PR_PROVIDER_DISPLAY,
          PropValue::String(kind == StoreKind::PersonalFile ? "Personal Folders" : "Microsoft Exchange Server"));
  if (kind == StoreKind::Mailbox) {
    SetProp(tags::PR_MAILBOX_OWNER_NAME, PropValue::String(o.ownerName.empty() ? o.alias : o.ownerName));
  }
  if (!o.userName.empty()) SetProp(tags::PR_USER_NAME, PropValue::String(o.userName));
  BuildFolders(o);
  tx.Commit();
}

void Store::BuildFolders(const StoreOptions& o) {
  FolderTreeChanged();
  // The root first: every other folder hangs below it.
  sql::Stmt ins(*db_, "INSERT INTO objects(kind, parent, position) VALUES(1, NULL, ?) RETURNING id");
  ins.Bind(1, NextSequence());
  ObjectId rootId = Store::InsertedId(ins);
  sql::Stmt setEid(*db_, "UPDATE objects SET eid=? WHERE id=?");
  setEid.Bind(1, MakeFolderEntryId(rootId, false, 0)).Bind(2, rootId);
  setEid.Run();
  PropMap props;
  qv::Date now = Now();
  props.Set(tags::PR_DISPLAY_NAME, PropValue::String(o.rootName));
  props.Set(tags::PR_SEARCH_KEY, PropValue::Binary(NewSearchKey()));
  props.Set(tags::PR_CREATION_TIME, PropValue::Systime(now));
  props.Set(tags::PR_LAST_MODIFICATION_TIME, PropValue::Systime(now));
  WriteProps(rootId, props, 0);
  SetMeta("root", std::int64_t{rootId});
  SetProp(tags::PR_IPM_SUBTREE_ENTRYID, PropValue::Binary(MakeFolderEntryId(rootId, false, 0)));

  FolderPtr root = FolderById(rootId);
  if (kind_ == StoreKind::Public) {
    FolderPtr favorites = root->CreateSubfolder("Favorites", "IPF.Note");
    FolderPtr all = root->CreateSubfolder("All Public Folders", "IPF.Note");
    SetDefaultFolder(DefaultFolder::Favorites, *favorites);
    SetDefaultFolder(DefaultFolder::PublicFolders, *all);
    return;
  }
  if (!o.defaultFolders) return;
  for (const auto& def : DefaultFolderDefs()) {
    FolderPtr f = root->CreateSubfolder(def.name, def.containerClass);
    SetDefaultFolder(def.which, *f);
  }
}

void Store::LoadMeta() {
  sql::Stmt st(*db_, "SELECT key, value FROM meta");
  std::int64_t version = 0;
  while (st.Step()) {
    std::string key = st.Text(0);
    if (key == "kind") kind_ = static_cast<StoreKind>(st.Int(1));
    else if (key == "version") version = st.Int(1);
    else if (key == "provider") providerUid_ = st.Blob(1);
    else if (key == "dbguid") dbGuid_ = st.Blob(1);
    else if (key == "storeid") {
      storeId_ = st.Blob(1);
      storeIdHex_ = ToHex(storeId_);
    }
  }
  if ((version != kSchemaVersion && version != layout::kKeysUnderMultiValuedTags &&
       version != layout::kKeysWithoutListEntries && version != layout::kKeysOfClientLinkLists) ||
      providerUid_.size() != 16) {
    Fail(err::CORRUPT_DATA, "store \"" + path_ + "\" has an unknown layout (version " + std::to_string(version) + ")");
  }
  if (version == kSchemaVersion) return;
  // Once, in one transaction: the keys of multi-valued elements move under
  // the scalar tag the lookups probe, and the entries of list texts get
  // their keys. The keys a store of the last layout holds for the client's
  // link lists stay: no lookup reads them, and a save that changes a list
  // drops its keys.
  sql::Transaction upgrade(*db_);
  if (version == layout::kKeysUnderMultiValuedTags) {
    sql::Stmt keys(*db_, "UPDATE keys SET tag = tag - 4096 WHERE (tag & 4096) != 0", sql::Stmt::Reuse::Once);
    keys.Run();
  }
  if (version != layout::kKeysOfClientLinkLists) AddListEntryKeys();
  SetMeta("version", kSchemaVersion);
  upgrade.Commit();
}

void Store::AddListEntryKeys() {
  sql::Stmt texts(*db_,
                  "SELECT o.id, o.parent, p.tag, p.value FROM objects o JOIN props p ON p.obj = o.id "
                  "WHERE o.kind=2 AND (p.tag & 61439) IN (30, 31) AND instr(CAST(p.value AS BLOB), x'3B') > 0",
                  sql::Stmt::Reuse::Once);
  sql::Stmt key(*db_, "INSERT INTO keys(folder, tag, key, obj) VALUES(?, ?, ?, ?)");
  const ClientLinkIds unkeyed = ClientLinkIdsHere();
  while (texts.Step()) {
    const ObjectId obj = texts.Int(0);
    const ObjectId folder = texts.Int(1);
    const auto tag = static_cast<PropTag>(texts.Int(2));
    if (!KeyedAmong(tag, unkeyed)) continue;
    const PropValue value = ReadValue(texts, 3, TypeOf(Canonical(tag)));
    std::vector<std::string> entries;
    std::unordered_set<std::string> seen;
    if (value.IsMulti()) {
      for (const auto& e : value.Values()) AppendListEntries(e.Str(), entries, seen);
    } else {
      AppendListEntries(value.Str(), entries, seen);
    }
    for (const std::string& entry : entries) {
      key.Bind(1, std::int64_t{folder}).Bind(2, std::int64_t{ListEntryTag(tag)}).Bind(4, std::int64_t{obj});
      BindKey(key, 3, PropValue::String(entry));
      key.Run();
    }
  }
}

PropTag Store::ListEntryTag(PropTag tag) { return MakeTag(IdOf(tag), kListEntryKeyType); }


void Store::AppendListEntries(std::string_view text, std::vector<std::string>& entries,
                              std::unordered_set<std::string>& seen) {
  if (text.find(';') == std::string_view::npos) return;
  std::size_t from = 0;
  while (from <= text.size()) {
    const std::size_t cut = std::min(text.find(';', from), text.size());
    if (cut > from) {
      std::string entry = IndexTextKey(text.substr(from, cut - from));
      if (seen.insert(entry).second) entries.push_back(std::move(entry));
    }
    from = cut + 1;
  }
}

namespace {
constexpr const char* kSetMeta =
    "INSERT INTO meta(key, value) VALUES(?, ?) ON CONFLICT(key) DO UPDATE SET value=excluded.value";
}  // namespace

std::int64_t Store::InsertedId(sql::Stmt& insert) {
  if (!insert.Step()) Fail(err::DISK_ERROR, "the database gave no id for a new row");
  const std::int64_t id = insert.Int(0);
  insert.Reset();
  return id;
}

Store::NewMessageRow Store::InsertMessageRow(ObjectId folder, bool associated, std::int64_t position) {
  NewMessageRow row;
  if (!file_) {
    sql::Stmt ins(*db_, "INSERT INTO objects(kind, parent, assoc, position) VALUES(2, ?, ?, ?) RETURNING id");
    ins.Bind(1, std::int64_t{folder}).Bind(2, std::int64_t{associated ? 1 : 0}).Bind(3, position);
    row.id = InsertedId(ins);
    row.entryId = MakeMessageEntryId(folder, row.id);
    sql::Stmt setEid(*db_, "UPDATE objects SET eid=? WHERE id=?");
    setEid.Bind(1, row.entryId).Bind(2, std::int64_t{row.id});
    setEid.Run();
    return row;
  }
  {
    // The last row of the table's b-tree: a walk down its right edge.
    sql::Stmt last(*db_, "SELECT max(id) FROM objects");
    row.id = last.Step() && !last.IsNull(0) ? last.Int(0) + 1 : 1;
  }
  row.entryId = MakeMessageEntryId(folder, row.id);
  sql::Stmt ins(*db_, "INSERT INTO objects(id, kind, parent, assoc, position, eid) VALUES(?, 2, ?, ?, ?, ?)");
  ins.Bind(1, std::int64_t{row.id}).Bind(2, std::int64_t{folder}).Bind(3, std::int64_t{associated ? 1 : 0});
  ins.Bind(4, position).Bind(5, row.entryId);
  ins.Run();
  return row;
}

void Store::SetMeta(const std::string& key, const Bytes& value) {
  sql::Stmt st(*db_, kSetMeta);
  st.Bind(1, std::string_view(key)).Bind(2, value);
  st.Run();
}
void Store::SetMeta(const std::string& key, const std::string& value) {
  sql::Stmt st(*db_, kSetMeta);
  st.Bind(1, std::string_view(key)).Bind(2, std::string_view(value));
  st.Run();
}
void Store::SetMeta(const std::string& key, std::int64_t value) {
  sql::Stmt st(*db_, kSetMeta);
  st.Bind(1, std::string_view(key)).Bind(2, value);
  st.Run();
}

std::int64_t Store::DataVersion() { return db_->DataVersion(); }

std::optional<PropValue> Store::KeptFolderProp(ObjectId folder, PropTag tag) {
  const std::int64_t version = DataVersion();
  if (version != folderPropsVersion_) {
    folderProps_.clear();
    folderPropsVersion_ = version;
  }
  if (auto it = folderProps_.find(folder); it != folderProps_.end()) return it->second.Get(tag);
  PropMap props = LoadProps(folder);
  std::optional<PropValue> value = props.Get(tag);
  if (FolderPropsKeepable(folder)) folderProps_.emplace(folder, std::move(props));
  return value;
}

bool Store::FolderPropsKeepable(ObjectId folder) {
  if (!db_->InTransaction()) {
    propsWrittenInTransaction_.clear();
    propsWritesUncounted_ = false;
    return true;
  }
  // A server's other sessions commit while this one's transaction is open;
  // and rows this transaction wrote may yet be undone.
  return file_ != nullptr && !propsWritesUncounted_ && propsWrittenInTransaction_.count(folder) == 0;
}

void Store::NotePropsWritten(ObjectId obj) {
  folderProps_.erase(obj);
  if (propsWritesUncounted_) return;
  // Bounded: a transaction that writes many objects (an import) keeps no
  // folder's properties read after them.
  constexpr std::size_t kMostNoted = 4096;
  if (propsWrittenInTransaction_.size() >= kMostNoted) {
    propsWrittenInTransaction_.clear();
    propsWritesUncounted_ = true;
    return;
  }
  propsWrittenInTransaction_.insert(obj);
}

namespace {

// A folder's kept first tags and its kept key probes hold for one data
// version of the file: when it has moved, both go, and a keeper (`restart`)
// starts them again at the version now.
template <class Tags, class Probes>
bool FolderAnswersHold(std::int64_t now, std::int64_t& kept, Tags& tags, Probes& probes, bool restart) {
  if (now == kept) return true;
  tags.clear();
  probes.clear();
  if (restart) kept = now;
  return false;
}

}  // namespace

std::optional<std::optional<PropTag>> Store::KeptFirstTag(ObjectId folder, std::uint16_t propId, bool associated) {
  if (firstTags_.empty()) return std::nullopt;
  if (!FolderAnswersHold(DataVersion(), firstTagsVersion_, firstTags_, noIndexKeys_, false)) return std::nullopt;
  auto it = firstTags_.find({folder, propId, associated});
  if (it == firstTags_.end()) return std::nullopt;
  return it->second;
}

void Store::KeepFirstTag(ObjectId folder, std::uint16_t propId, bool associated, std::optional<PropTag> tag) {
  // Read inside a transaction, the answer may see writes that are then
  // undone: it is not kept.
  if (db_->InTransaction()) return;
  FolderAnswersHold(DataVersion(), firstTagsVersion_, firstTags_, noIndexKeys_, true);
  firstTags_[{folder, propId, associated}] = tag;
}

std::optional<bool> Store::KeptNoIndexKeys(ObjectId folder, std::uint16_t propId) {
  if (noIndexKeys_.empty()) return std::nullopt;
  if (!FolderAnswersHold(DataVersion(), firstTagsVersion_, firstTags_, noIndexKeys_, false)) return std::nullopt;
  auto it = noIndexKeys_.find({folder, propId});
  if (it == noIndexKeys_.end()) return std::nullopt;
  return it->second;
}

void Store::KeepNoIndexKeys(ObjectId folder, std::uint16_t propId, bool none) {
  // As KeepFirstTag: an answer read inside a transaction is not kept.
  if (db_->InTransaction()) return;
  FolderAnswersHold(DataVersion(), firstTagsVersion_, firstTags_, noIndexKeys_, true);
  noIndexKeys_[{folder, propId}] = none;
}

const std::vector<Store::TextKey>* Store::KeptTextKeys(ObjectId folder, PropTag tag, bool associated) {
  if (textKeys_.empty()) return nullptr;
  if (!(Stamp() == textKeysStamp_)) {
    textKeys_.clear();
    return nullptr;
  }
  auto it = textKeys_.find({folder, tag, associated});
  return it == textKeys_.end() ? nullptr : &it->second;
}

void Store::KeepTextKeys(ObjectId folder, PropTag tag, bool associated, std::vector<TextKey> keys) {
  // Read inside a transaction, the keys may hold writes that are then
  // undone: they are not kept.
  if (db_->InTransaction() || keys.size() > kKeptTextKeysMost) return;
  const ContentsStamp stamp = Stamp();
  if (!(stamp == textKeysStamp_)) {
    textKeys_.clear();
    textKeysStamp_ = stamp;
  }
  textKeys_[{folder, tag, associated}] = std::move(keys);
}

const std::vector<ObjectId>* Store::KeptContentIds(ObjectId folder, bool associated) {
  if (contentIds_.empty()) return nullptr;
  if (DataVersion() != contentIdsVersion_) {
    contentIds_.clear();
    return nullptr;
  }
  auto it = contentIds_.find({folder, associated});
  return it == contentIds_.end() ? nullptr : &it->second;
}

void Store::KeepContentIds(ObjectId folder, bool associated, std::vector<ObjectId> ids) {
  // Read inside a transaction, the list may hold writes that are then undone.
  if (db_->InTransaction()) return;
  const std::int64_t version = DataVersion();
  if (version != contentIdsVersion_) {
    contentIds_.clear();
    contentIdsVersion_ = version;
  }
  contentIds_[{folder, associated}] = std::move(ids);
}

const std::vector<ObjectId>* Store::KeptRows(ObjectId folder, bool associated, const std::string& view) {
  if (keptRows_.empty()) return nullptr;
  if (!(Stamp() == keptRowsStamp_)) {
    keptRows_.clear();
    return nullptr;
  }
  auto it = keptRows_.find({folder, associated, view});
  return it == keptRows_.end() ? nullptr : &it->second;
}

void Store::KeepRows(ObjectId folder, bool associated, const std::string& view, std::vector<ObjectId> rows,
                     const ContentsStamp& before) {
  // Read inside a transaction, the rows may hold writes that are then
  // undone; a server store's statements each see the latest commits, which
  // its stamp does not count.
  if (db_->InTransaction() || db_->GetDialect() == sql::Dialect::PostgreSQL) return;
  const ContentsStamp stamp = Stamp();
  if (!(stamp == before)) return;
  if (!(stamp == keptRowsStamp_) || keptRows_.size() >= kKeptRowViewsMost) {
    keptRows_.clear();
    keptRowsStamp_ = stamp;
  }
  keptRows_.insert_or_assign({folder, associated, view}, std::move(rows));
}

const KeptMessage* Store::KeptMessageOf(ObjectId id) {
  if (keptMessages_.Empty()) return nullptr;
  if (!(Stamp() == keptMessagesStamp_)) {
    keptMessages_.Clear();
    return nullptr;
  }
  return keptMessages_.Find(id);
}

bool Store::AdmitsMessage(ObjectId id, const ContentsStamp& before) {
  // Read inside a transaction, the rows may hold writes that are then undone.
  if (db_->InTransaction()) return false;
  const ContentsStamp now = Stamp();
  if (!(now == before)) return false;
  if (!(now == keptMessagesStamp_)) {
    keptMessages_.Clear();
    keptMessagesStamp_ = now;
  }
  return keptMessages_.SeenBefore(id);
}

void Store::MembersChanged(ObjectId folder, Touching touching) {
  ContentsChanged(folder, touching);
  if (folder == 0) {
    contentIds_.clear();
    return;
  }
  contentIds_.erase({folder, false});
  contentIds_.erase({folder, true});
}

void Store::ContentsChanged(ObjectId folder, Touching touching) {
  if (folder == 0) {
    ++allFoldersChanges_;
    firstTags_.clear();
    noIndexKeys_.clear();
    return;
  }
  ++folderChanges_[folder];
  if (touching == Touching::Any) ++hiddenChanges_[folder];
  for (auto it = firstTags_.lower_bound({folder, 0, false});
       it != firstTags_.end() && std::get<0>(it->first) == folder;) {
    it = firstTags_.erase(it);
  }
  for (auto it = noIndexKeys_.lower_bound({folder, 0}); it != noIndexKeys_.end() && it->first.first == folder;) {
    it = noIndexKeys_.erase(it);
  }
}

Store::ContentsStamp Store::Stamp() {
  // The data version changes when another connection commits; this
  // connection's own writes are counted by Touched.
  return ContentsStamp{changes_, db_->DataVersion()};
}

Store::ContentsStamp Store::TreeStamp() { return ContentsStamp{treeChanges_, db_->DataVersion()}; }

Store::ContentsStamp Store::StampOf(const std::map<ObjectId, std::uint64_t>& changes, ObjectId folder) {
  // Both counts only grow: their sum changes when either does.
  const auto it = changes.find(folder);
  const std::uint64_t own = it == changes.end() ? 0 : it->second;
  return ContentsStamp{allFoldersChanges_ + own, db_->DataVersion()};
}

Store::ContentsStamp Store::FolderStamp(ObjectId folder) { return StampOf(folderChanges_, folder); }

Store::ContentsStamp Store::HiddenStamp(ObjectId folder) { return StampOf(hiddenChanges_, folder); }

std::int64_t Store::DrawSequenceInTransaction(int count) {
  // SQLite gathers a RETURNING statement's rows in a temporary table of
  // their own, made and dropped each time, which cost more than the row's
  // update: inside a transaction the row is read back after it instead,
  // and nothing else can write it in between.
  sql::Stmt up(*db_, "UPDATE meta SET value = value + ? WHERE key='sequence'");
  up.Bind(1, std::int64_t{count});
  up.Run();
  sql::Stmt st(*db_, "SELECT value FROM meta WHERE key='sequence'");
  if (!st.Step()) Fail(err::CORRUPT_DATA, "store sequence missing");
  return st.Int(0);
}

std::int64_t Store::NextSequence() {
  Touched();
  if (db_->GetDialect() == sql::Dialect::SQLite && db_->InTransaction()) return DrawSequenceInTransaction(1);
  sql::Stmt st(*db_, layout::NextSequenceSql(db_->GetDialect()));
  if (!st.Step()) Fail(err::CORRUPT_DATA, "store sequence missing");
  return st.Int(0);
}

std::array<std::int64_t, 2> Store::NextSequencePair() {
  if (db_->GetDialect() == sql::Dialect::SQLite && db_->InTransaction()) {
    Touched();
    // The transaction holds the write lock: the two numbers follow each
    // other, as two updates would have drawn them.
    const std::int64_t second = DrawSequenceInTransaction(2);
    return {second - 1, second};
  }
  const std::int64_t first = NextSequence();
  return {first, NextSequence()};
}

Bytes Store::NewChangeKey() { return ChangeKeyOf(NextSequence()); }

Bytes Store::ChangeKeyOf(std::int64_t number) {
  Bytes k = dbGuid_;
  std::uint64_t n = static_cast<std::uint64_t>(number);
  for (int i = 5; i >= 0; --i) k.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
  if (keepOwnWrites_) ownWrites_.changeKeys.emplace(k.begin(), k.end());
  return k;  // 22 bytes
}

Bytes Store::NewSearchKey() { return RandomBytes(16); }

std::string Store::DisplayName() const {
  auto v = GetProp(tags::PR_DISPLAY_NAME);
  return v ? v->Str() : std::string();
}

void Store::SetDisplayName(const std::string& name) { SetProp(tags::PR_DISPLAY_NAME, PropValue::String(name)); }

std::optional<PropValue> Store::GetProp(PropTag tag) const {
  switch (Canonical(tag) & ~static_cast<PropTag>(MVI_FLAG)) {
    case tags::PR_STORE_ENTRYID:
    case tags::PR_ENTRYID: return PropValue::Binary(storeId_);
    case tags::PR_STORE_RECORD_KEY:
    case tags::PR_RECORD_KEY:
    case tags::PR_MDB_PROVIDER: return PropValue::Binary(providerUid_);
    case tags::PR_OBJECT_TYPE: return PropValue::Long(MAPI_STORE);
    case tags::PR_STORE_OFFLINE: return PropValue::Boolean(offline_);
    default: break;
  }
  // The store's own row (its display name, asked by every view control
  // that names its folder) is kept as a folder's are, until the file or
  // the row changes.
  return const_cast<Store*>(this)->KeptFolderProp(0, tag);
}

PropValue Store::GetPropOrThrow(PropTag tag) const {
  auto v = GetProp(tag);
  if (!v) Fail(err::NOT_FOUND, "store property " + TagText(tag) + " not found");
  return *v;
}

void Store::SetProp(PropTag tag, PropValue value) {
  if (Canonical(tag) == tags::PR_STORE_OFFLINE) {
    offline_ = value.Bool();
    return;
  }
  sql::Transaction tx(*db_);
  PropMap props = LoadProps(0);
  props.Set(tag, std::move(value));
  WriteProps(0, props, 0);
  tx.Commit();
}

std::vector<PropTag> Store::PropTags() const {
  auto self = const_cast<Store*>(this);
  std::vector<PropTag> out = self->LoadProps(0).Tags();
  for (PropTag t : {tags::PR_STORE_ENTRYID, tags::PR_STORE_RECORD_KEY, tags::PR_OBJECT_TYPE, tags::PR_STORE_OFFLINE}) {
    out.push_back(t);
  }
  return out;
}

FolderPtr Store::Root() {
  const std::optional<ObjectId> id = RootId();
  if (!id) Fail(err::CORRUPT_DATA, "store has no root folder");
  return FolderById(*id);
}

std::optional<ObjectId> Store::RootId() {
  if (rootId_) return rootId_;
  sql::Stmt st(*db_, "SELECT value FROM meta WHERE key='root'");
  if (!st.Step()) return std::nullopt;
  const ObjectId id = st.Int(0);
  // A store's root is made with the store and never moves; read inside
  // the transaction that makes the store, it may yet be undone.
  if (!db_->InTransaction()) rootId_ = id;
  return id;
}

FolderPtr Store::GetDefaultFolder(DefaultFolder which) {
  const ContentsStamp stamp = TreeStamp();
  if (!(stamp == defaultIdsStamp_)) defaultIds_.clear();
  if (auto kept = defaultIds_.find(which); kept != defaultIds_.end()) return FolderById(kept->second);
  const std::optional<ObjectId> found = ReadDefaultFolderId(which);
  if (!found) {
    std::string name = which == DefaultFolder::PublicFolders ? "All Public Folders"
                       : which == DefaultFolder::Favorites   ? "Favorites"
                                                             : std::to_string(static_cast<int>(which));
    for (const auto& def : DefaultFolderDefs()) {
      if (def.which == which) name = def.name;
    }
    Fail(err::NOT_FOUND, "the store " + path_ + " has no default folder \"" + name + "\"");
  }
  // Read inside a transaction, the answer may see writes that are then
  // undone: it is not kept.
  if (!db_->InTransaction()) {
    defaultIdsStamp_ = stamp;
    defaultIds_[which] = *found;
  }
  return FolderById(*found);
}

std::vector<ObjectId> Store::SubfolderIds(ObjectId folder) {
  const ContentsStamp stamp = TreeStamp();
  if (!(stamp == subfolderIdsStamp_)) subfolderIds_.clear();
  if (auto kept = subfolderIds_.find(folder); kept != subfolderIds_.end()) return kept->second;
  std::vector<ObjectId> ids = ReadSubfolderIds(folder);
  // Read inside a transaction, the list may see writes that are then
  // undone: it is not kept.
  if (!db_->InTransaction()) {
    subfolderIdsStamp_ = stamp;
    subfolderIds_.emplace(folder, ids);
  }
  return ids;
}

std::vector<ObjectId> Store::ReadSubfolderIds(ObjectId folder) {
  std::vector<ObjectId> ids;
  sql::Stmt st(*db_,
               "SELECT id FROM objects WHERE parent=? AND kind=1 AND assoc=0 AND state=0 AND cached=0 ORDER BY position");
  st.Bind(1, std::int64_t{folder});
  while (st.Step()) ids.push_back(st.Int(0));
  return ids;
}

std::optional<ObjectId> Store::ReadDefaultFolderId(DefaultFolder which) {
  sql::Stmt st(*db_, "SELECT value FROM meta WHERE key=?");
  std::string key = DefaultKey(which);
  st.Bind(1, std::string_view(key));
  std::optional<ObjectId> id;
  if (st.Step()) {
    sql::Stmt live(*db_, "SELECT 1 FROM objects WHERE id=? AND state=0");
    live.Bind(1, st.Int(0));
    if (live.Step()) id = st.Int(0);
  }
  return id;
}

std::optional<DefaultFolder> Store::DefaultFolderKind(ObjectId folder) const {
  sql::Stmt st(*db_, "SELECT key FROM meta WHERE key LIKE 'default.%' AND value=?");
  st.Bind(1, std::int64_t{folder});
  if (!st.Step()) return std::nullopt;
  // The key is "default.<number>"; anything else is a damaged store.
  const std::string key = st.Text(0);
  int number = 0;
  const char* first = key.data() + std::min<std::size_t>(8, key.size());
  const auto [end, ec] = std::from_chars(first, key.data() + key.size(), number);
  if (ec != std::errc() || end != key.data() + key.size() || first == end) {
    Fail(err::CORRUPT_DATA, "the store's default-folder entry '" + key + "' is damaged");
  }
  return static_cast<DefaultFolder>(number);
}

void Store::SetDefaultFolder(DefaultFolder which, const Folder& folder) {
  defaultIds_.clear();
  sql::Transaction tx(*db_);
  SetMeta(DefaultKey(which), std::int64_t{folder.Id()});
  const Bytes id = folder.EntryId();
  switch (which) {
    case DefaultFolder::PublicFolders: SetProp(tags::PR_IPM_PUBLIC_FOLDERS_ENTRYID, PropValue::Binary(id)); break;
    case DefaultFolder::Favorites: SetProp(tags::PR_IPM_FAVORITES_ENTRYID, PropValue::Binary(id)); break;
    case DefaultFolder::Outbox: SetProp(tags::PR_IPM_OUTBOX_ENTRYID, PropValue::Binary(id)); break;
    case DefaultFolder::DeletedItems: SetProp(tags::PR_IPM_WASTEBASKET_ENTRYID, PropValue::Binary(id)); break;
    case DefaultFolder::SentItems: SetProp(tags::PR_IPM_SENTMAIL_ENTRYID, PropValue::Binary(id)); break;
    default: break;
  }
  tx.Commit();
}

bool Store::Owns(const Bytes& entryId) const { return eid::ProviderOf(entryId) == providerUid_; }

int Store::ObjectTypeOf(const Bytes& entryId) const {
  if (!Owns(entryId)) return 0;
  sql::Stmt st(*db_, "SELECT kind FROM objects WHERE eid=? AND state=0");
  st.Bind(1, entryId);
  if (!st.Step()) return 0;
  return st.Int(0) == kFolder ? MAPI_FOLDER : MAPI_MESSAGE;
}

namespace {
// The object id a message entry id of this store's shapes carries: the
// counter of an Exchange message id, the node of a file's. A guess to look
// up among the kept messages only, whose own entry id must then match.
std::optional<ObjectId> MessageIdCarried(const Store& s, const Bytes& id) {
  if (s.IsExchange()) {
    if (id.size() != eid::kExchangeMessageIdSize) return std::nullopt;
    std::uint64_t counter = 0;
    for (std::size_t i = eid::kExchangeFolderIdSize; i < eid::kExchangeFolderIdSize + 6; ++i) {
      counter = counter << 8 | id[i];
    }
    return static_cast<ObjectId>(counter);
  }
  if (id.size() != eid::kFileIdSize) return std::nullopt;
  std::uint32_t node = 0;
  for (int i = 3; i >= 0; --i) node = node << 8 | id[20 + static_cast<std::size_t>(i)];
  return static_cast<ObjectId>(node >> 5);
}

void CheckShape(const Store& s, const Bytes& id) {
  bool shaped = s.IsExchange() ? (id.size() == eid::kExchangeFolderIdSize || id.size() == eid::kExchangeMessageIdSize)
                               : id.size() == eid::kFileIdSize;
  if (!shaped || !s.Owns(id)) Fail(err::INVALID_ENTRYID, "entry id " + ToHex(id) + " does not belong to this store");
}
}  // namespace

FolderPtr Store::OpenFolder(const Bytes& entryId) {
  CheckShape(*this, entryId);
  sql::Stmt st(*db_, "SELECT id FROM objects WHERE eid=? AND kind=1 AND state=0");
  st.Bind(1, entryId);
  if (!st.Step()) Fail(err::NOT_FOUND, "no folder " + ToHex(entryId));
  return FolderById(st.Int(0));
}

MessagePtr Store::OpenMessage(const Bytes& entryId) { return MessageById(MessageIdOf(entryId)); }

ObjectId Store::MessageIdOf(const Bytes& entryId) {
  CheckShape(*this, entryId);
  // A kept message is what its rows hold now: its entry id answers without
  // a look through the objects (each linked item opened by its id asked it).
  if (const std::optional<ObjectId> carried = MessageIdCarried(*this, entryId)) {
    if (const KeptMessage* kept = KeptMessageOf(*carried); kept && kept->live && kept->entryId == entryId) {
      return *carried;
    }
  }
  sql::Stmt st(*db_, "SELECT id FROM objects WHERE eid=? AND kind=2 AND state=0");
  st.Bind(1, entryId);
  if (!st.Step()) Fail(err::NOT_FOUND, "no message " + ToHex(entryId));
  return st.Int(0);
}

Bytes Store::FolderEntryIdOf(ObjectId id) {
  if (auto kept = folderIds_.find(id); kept != folderIds_.end()) return kept->second.id;
  sql::Stmt st(*db_, "SELECT eid FROM objects WHERE id=?");
  st.Bind(1, std::int64_t{id});
  if (!st.Step()) Fail(err::OBJECT_DELETED, "the folder has been deleted");
  Bytes eid = st.Blob(0);
  if (!db_->InTransaction()) folderIds_.emplace(id, KeptFolderId{eid, {}});
  return eid;
}

std::string Store::FolderEntryIdHexOf(ObjectId id) {
  auto kept = folderIds_.find(id);
  if (kept == folderIds_.end()) {
    Bytes eid = FolderEntryIdOf(id);
    kept = folderIds_.find(id);
    if (kept == folderIds_.end()) return ToHex(eid);
  }
  if (kept->second.hex.empty()) kept->second.hex = ToHex(kept->second.id);
  return kept->second.hex;
}

FolderPtr Store::FolderById(ObjectId id) { return std::make_shared<Folder>(shared_from_this(), id); }
MessagePtr Store::MessageById(ObjectId id) { return Message::Load(shared_from_this(), id); }

Bytes Store::MakeFolderEntryId(ObjectId id, bool cachedCopy, int copyNumber) const {
  if (!IsExchange()) return eid::FileId(providerUid_, static_cast<std::uint32_t>(id << 5 | 0x02));
  return eid::ExchangeFolderId(providerUid_, dbGuid_, static_cast<std::uint64_t>(id), kind_ == StoreKind::Public,
                               cachedCopy, copyNumber);
}

Bytes Store::MakeMessageEntryId(ObjectId folder, ObjectId message) const {
  if (!IsExchange()) return eid::FileId(providerUid_, static_cast<std::uint32_t>(message << 5 | 0x04));
  bool cached = false;
  std::uint64_t folderCounter = static_cast<std::uint64_t>(folder);
  // A cached copy shares its online folder's counter, which its own entry
  // id carries with the cached flag: a folder's kept entry id answers
  // without its row, read for every new message of the folder before.
  auto fromFolderId = [&](const Bytes& fe) {
    if (fe.size() != eid::kExchangeFolderIdSize || (fe[21] & eid::kCachedFlag) == 0) return;
    cached = true;
    folderCounter = 0;
    for (int i = 0; i < 6; ++i) folderCounter = folderCounter << 8 | fe[38 + i];
  };
  if (const auto kept = folderIds_.find(folder); kept != folderIds_.end()) {
    fromFolderId(kept->second.id);
  } else {
    sql::Stmt st(*db_, "SELECT eid FROM objects WHERE id=?");
    st.Bind(1, std::int64_t{folder});
    if (st.Step()) fromFolderId(st.Blob(0));
  }
  return eid::ExchangeMessageId(providerUid_, dbGuid_, folderCounter, static_cast<std::uint64_t>(message),
                                kind_ == StoreKind::Public, cached);
}

PropMap Store::LoadProps(ObjectId obj) {
  PropMap out;
  sql::Stmt st(*db_, "SELECT tag, value FROM props WHERE obj=?");
  st.Bind(1, std::int64_t{obj});
  ReadPropRows(st, out);
  return out;
}

void Store::ReadPropRows(sql::Stmt& st, PropMap& out) {
  while (st.Step()) {
    auto tag = static_cast<PropTag>(st.Int(0));
    out.SetInOrder(tag, ReadValue(st, 1, TypeOf(tag)));
  }
}

PropValue Store::ReadColumn(const sql::Stmt& st, int col, PropType t) { return ReadValue(st, col, t); }

void Store::BindIndexKey(sql::Stmt& st, int i, const PropValue& value) { BindKey(st, i, value); }

void Store::BindIndexKey(sql::Stmt& st, int i, const PropValue& value, std::string& kept) {
  if (value.Type() != PT_STRING8) {
    BindKey(st, i, value);
    return;
  }
  kept = IndexTextKey(value.Str());
  st.BindInPlace(i, kept);
}

bool Store::IndexKeyIsWhole(const PropValue& value) {
  const PropType t = value.Type();
  if (IsIntType(t)) return true;
  // Reals are compared in full: the key would take -0 and 0 for one value.
  if (IsRealType(t)) return false;
  // Folding keeps the length of text.
  if (t == PT_STRING8) return value.Str().size() < kKeyPrefix;
  return value.Bin().size() < kKeyPrefix;
}

bool Store::Indexed(PropTag tag) {
  PropTag c = Canonical(tag);
  return c != tags::PR_BODY && c != tags::PR_HTML && c != 0x10090102 /* PR_RTF_COMPRESSED */ &&
         TypeOf(c) != PT_OBJECT;
}

Store::ClientLinkIds Store::ClientLinkIdsHere() {
  const bool keep = !db_->InTransaction();
  const auto allFound = [](const ClientLinkIds& ids) { return std::find(ids.begin(), ids.end(), 0) == ids.end(); };
  // Found ids never change, inside a transaction too (they were read from
  // committed rows); a missing one is asked again once a name may have come
  // (a file's data version counts every other connection's commit; a
  // server store's missing names are not kept).
  if (clientLinkIds_ && allFound(clientLinkIds_->ids)) return clientLinkIds_->ids;
  if (keep && clientLinkIds_) {
    if (file_ && clientLinkIds_->namesAdded == namesAdded_ && clientLinkIds_->version == DataVersion()) {
      return clientLinkIds_->ids;
    }
  }
  const std::int64_t version = keep && file_ ? DataVersion() : 0;
  const std::uint64_t added = namesAdded_;
  ClientLinkIds ids{};
  for (std::size_t i = 0; i < ids.size(); ++i) {
    ids[i] = IdOf(TagFromName(NamedProp::Id(psets::PSETID_Common, kClientLinkLids[i]), PT_UNSPECIFIED, false));
  }
  if (keep && (allFound(ids) || file_)) clientLinkIds_ = KeptClientLinkIds{ids, version, added};
  return ids;
}

bool Store::KeyedAmong(PropTag tag, const ClientLinkIds& unkeyed) {
  if (!Indexed(tag)) return false;
  const std::uint16_t id = IdOf(tag);
  return !IsNamedId(id) || std::find(unkeyed.begin(), unkeyed.end(), id) == unkeyed.end();
}

bool Store::Keyed(PropTag tag) {
  return KeyedAmong(tag, IsNamedId(IdOf(tag)) ? ClientLinkIdsHere() : ClientLinkIds{});
}

void Store::WriteProps(ObjectId obj, const PropMap& props, ObjectId indexFolder, const PropMap* also, Rows rows,
                       Touching touching) {
  Touched();
  NotePropsWritten(obj);
  // A save changes a few of a message's properties: only the rows and index
  // keys of the properties that changed are written. Rewriting them all
  // touched a page of the key index for every key the message has (a link
  // list of twenty entries has twenty), and each such page went to the log
  // at the commit. What is stored is read in this same transaction, so it
  // is what the rows hold now, whoever wrote them.
  const PropMap stored = rows == Rows::Stored ? LoadProps(obj) : PropMap();
  const auto& before = stored.Raw();
  // What is written, by reference: `props`' values are never copied (an
  // attachment's are its file), `also`'s in place of those of their ids.
  std::map<PropTag, const PropValue*> after;
  for (const auto& [tag, value] : props.Raw()) {
    if (!also || !also->Find(IdOf(tag))) after.emplace(tag, &value);
  }
  if (also) {
    for (const auto& [tag, value] : also->Raw()) after.emplace(tag, &value);
  }
  std::vector<PropTag> gone;   // rows removed or changed
  std::vector<PropTag> added;  // rows new or changed
  // The ids whose keys are made again; an object with no rows before has
  // all its keys made, and needs none of them noted.
  std::set<std::uint16_t> changedIds;
  const bool noteIds = !before.empty();
  for (const auto& [tag, value] : before) {
    auto now = after.find(tag);
    if (now != after.end() && *now->second == value) continue;
    gone.push_back(tag);
    changedIds.insert(IdOf(tag));
  }
  added.reserve(after.size());
  for (const auto& [tag, value] : after) {
    auto was = before.find(tag);
    if (was != before.end() && was->second == *value) continue;
    added.push_back(tag);
    if (noteIds) changedIds.insert(IdOf(tag));
  }
  if (!gone.empty() && gone.size() == before.size()) {
    DeleteValuesApart(obj);
    sql::Stmt del(*db_, "DELETE FROM props WHERE obj=?");
    del.Bind(1, std::int64_t{obj});
    del.Run();
  } else if (!gone.empty()) {
    sql::Stmt del(*db_, "DELETE FROM props WHERE obj=? AND tag=?");
    for (PropTag tag : gone) {
      // Only a value longer than kLargeValueBytes is ever kept apart (a
      // store written before kept it in its row, and the look finds none).
      if (file_ && CanBeApart(TypeOf(tag)) && StoredBytes(before.at(tag)) > layout::kLargeValueBytes) {
        // The row's own value, were it kept in the row, never equals an id.
        sql::Stmt apart(*db_,
                        "DELETE FROM large_values WHERE obj=?1 AND id=(SELECT value FROM props WHERE obj=?1 AND tag=?2 "
                        "AND typeof(value)='integer')");
        apart.Bind(1, std::int64_t{obj}).Bind(2, std::int64_t{tag});
        apart.Run();
      }
      // A changed value is written over its row below.
      if (after.count(tag) != 0) continue;
      del.Bind(1, std::int64_t{obj}).Bind(2, std::int64_t{tag});
      del.Run();
    }
  }
  {
    // A value kept apart is written first: its props row holds its row id.
    struct AddedRow {
      PropTag tag;
      const PropValue* value;
      std::optional<std::int64_t> apart;
    };
    std::vector<AddedRow> addedRows;
    addedRows.reserve(added.size());
    for (PropTag tag : added) {
      const PropValue& value = *after.at(tag);
      AddedRow& row = addedRows.emplace_back(AddedRow{tag, &value, std::nullopt});
      // A server keeps every value in its row.
      if (file_ && CanBeApart(value.Type()) && StoredBytes(value) > layout::kLargeValueBytes) {
        row.apart = PutApart(obj, value);
      }
    }
    RunCounted(*db_, PropsUpsertTexts(), 0, 3, addedRows.size(), [&](sql::Stmt& ins, std::size_t r, int first) {
      const AddedRow& row = addedRows[r];
      ins.Bind(first, std::int64_t{obj}).Bind(first + 1, std::int64_t{row.tag});
      if (row.apart) {
        ins.Bind(first + 2, *row.apart);
      } else {
        BindValue(ins, first + 2, *row.value);
      }
    });
  }
  if (indexFolder == 0) return;
  // The keys are all made again when the message had none of its own
  // before (a new one) or some stand under another folder; else only those
  // of the changed properties' ids, the only ones their values make.
  bool whole = before.empty();
  if (!whole) {
    sql::Stmt elsewhere(*db_, "SELECT 1 FROM keys WHERE obj=? AND folder<>? LIMIT 1");
    elsewhere.Bind(1, std::int64_t{obj}).Bind(2, std::int64_t{indexFolder});
    whole = elsewhere.Step();
  }
  std::optional<ClientLinkIds> unkeyed;
  // A list text that changed by a few entries (a link list that gains a
  // link on every save) keeps the keys of the entries it still holds:
  // dropping and making them all again touched a page of the key index per
  // entry, and each such page went to the log at the commit.
  // And a value whose key is what it was (a link record's text grows
  // after its first bytes) keeps its key.
  std::map<PropTag, ListEntryChange> entryChanges;  // by the list-entry tag
  std::set<PropTag> keptKeys;
  if (!whole) {
    for (PropTag tag : added) {
      const auto was = before.find(tag);
      if (was == before.end()) continue;
      if (IsNamedId(IdOf(tag)) && !unkeyed) unkeyed = ClientLinkIdsHere();
      if (!KeyedAmong(tag, unkeyed ? *unkeyed : ClientLinkIds{})) continue;
      if (!SoleTagOfItsId(before, tag) || !SoleTagOfItsId(after, tag)) continue;
      const PropValue& now = *after.at(tag);
      if (SameKey(was->second, now)) keptKeys.insert(tag);
      if (TypeOf(tag) != PT_STRING8) continue;
      entryChanges.emplace(ListEntryTag(tag), ListEntriesChange(was->second.Str(), now.Str()));
    }
  }
  if (whole && rows == Rows::None) {
    // A new object's row has no keys to drop.
  } else if (whole) {
    sql::Stmt delKeys(*db_, "DELETE FROM keys WHERE obj=?");
    delKeys.Bind(1, std::int64_t{obj});
    delKeys.Run();
  } else {
    // Only a stored property has keys here: a property the message gains
    // has none to drop, and a look for them would walk every key of the
    // message (a mail's first links are a score of such properties).
    // Keys of list entries are made of text alone (a text property, or a
    // list of texts): the modification time and the change key, which
    // change at every save, have none, and a look for them walked every key
    // of the message twice a save.
    std::set<PropTag> storedKeyTags;
    for (const auto& [tag, value] : before) {
      const PropType base = BaseType(TypeOf(tag));
      storedKeyTags.insert(WithType(tag, base));
      if (base == PT_STRING8 || base == PT_UNICODE) storedKeyTags.insert(ListEntryTag(tag));
    }
    std::set<PropTag> keyTags;
    for (const std::vector<PropTag>* tags : {&gone, &added}) {
      for (PropTag tag : *tags) {
        for (PropTag keyTag : {WithType(tag, BaseType(TypeOf(tag))), ListEntryTag(tag)}) {
          if (storedKeyTags.count(keyTag) != 0) keyTags.insert(keyTag);
        }
      }
    }
    std::vector<PropTag> dropped;
    for (PropTag keyTag : keyTags) {
      if (entryChanges.count(keyTag) != 0 || keptKeys.count(keyTag) != 0) continue;
      dropped.push_back(keyTag);
    }
    RunCounted(
        *db_, KeysOfTagsDeleteTexts(), 1, 1, dropped.size(),
        [&](sql::Stmt& del, std::size_t i, int first) { del.Bind(first, std::int64_t{dropped[i]}); },
        [&](sql::Stmt& del) { del.Bind(1, std::int64_t{obj}); });
    sql::Stmt delEntry(*db_, "DELETE FROM keys WHERE folder=? AND tag=? AND key=? AND obj=?");
    for (const auto& [entryTag, change] : entryChanges) {
      for (const std::string& entry : change.gone) {
        delEntry.Bind(1, std::int64_t{indexFolder}).Bind(2, std::int64_t{entryTag}).Bind(4, std::int64_t{obj});
        delEntry.Bind(3, std::string_view(entry));
        delEntry.Run();
      }
    }
  }
  // The keys are made first and written in the order made (a key's row id
  // follows that order). A message keyed whole writes them by statements
  // of many rows: a statement a key stepped, halted and reset a statement,
  // and opened the cursors of the table and of both its indexes afresh,
  // for every key of a new message.
  struct KeyRow {
    PropTag tag;
    const PropValue* value;  // the value keyed; none for a list entry
    std::size_t entry;       // a list entry's place in `entryTexts`
  };
  std::vector<KeyRow> keyRows;
  std::vector<std::string> entryTexts;
  // Every key under the scalar tag, the elements of a multi-valued property
  // too: a lookup probes the index once for either.
  auto put = [&](PropTag tag, const PropValue& v) {
    keyRows.push_back(KeyRow{WithType(tag, BaseType(TypeOf(tag))), &v, 0});
  };
  // A text that holds a list (";" between its entries) is also found by
  // each entry, under a tag of its own, once per entry.
  std::vector<std::string> entries;
  std::unordered_set<std::string> seen;
  for (const auto& [tag, held] : after) {
    const PropValue& value = *held;
    if (!whole && changedIds.count(IdOf(tag)) == 0) continue;
    if (IsNamedId(IdOf(tag)) && !unkeyed) unkeyed = ClientLinkIdsHere();
    if (!KeyedAmong(tag, unkeyed ? *unkeyed : ClientLinkIds{})) continue;
    entries.clear();
    seen.clear();
    if (auto change = entryChanges.find(ListEntryTag(tag)); change != entryChanges.end()) {
      if (keptKeys.count(tag) == 0) put(tag, value);
      entries = change->second.come;
    } else if (keptKeys.count(tag) != 0) {
      continue;
    } else if (value.IsMulti()) {
      for (const auto& e : value.Values()) {
        put(tag, e);
        if (e.Type() == PT_STRING8) AppendListEntries(e.Str(), entries, seen);
      }
    } else {
      put(tag, value);
      if (value.Type() == PT_STRING8) AppendListEntries(value.Str(), entries, seen);
    }
    for (std::string& entry : entries) {
      keyRows.push_back(KeyRow{ListEntryTag(tag), nullptr, entryTexts.size()});
      entryTexts.push_back(std::move(entry));
    }
  }
  RunCounted(*db_, KeysInsertTexts(), 0, 4, keyRows.size(), [&](sql::Stmt& ins, std::size_t r, int first) {
    const KeyRow& row = keyRows[r];
    ins.Bind(first, std::int64_t{indexFolder}).Bind(first + 1, std::int64_t{row.tag});
    ins.Bind(first + 3, std::int64_t{obj});
    if (row.value) {
      BindKey(ins, first + 2, *row.value);
    } else {
      ins.Bind(first + 2, std::string_view(entryTexts[row.entry]));
    }
  }, {}, whole ? kRowsPerStatementMost : 1);
  ContentsChanged(indexFolder, touching);
}

void Store::DeleteObjectTree(ObjectId obj) {
  Touched();
  folderIds_.erase(obj);
  folderProps_.clear();
  NotePropsWritten(obj);
  NoteOwnWrite(obj);
  MembersChanged(0);
  sql::Stmt kids(*db_, "SELECT id FROM objects WHERE parent=?");
  kids.Bind(1, std::int64_t{obj});
  std::vector<ObjectId> children;
  while (kids.Step()) children.push_back(kids.Int(0));
  for (ObjectId c : children) DeleteObjectTree(c);
  DeleteValuesApart(obj);
  for (const char* sqlText : {"DELETE FROM props WHERE obj=?", "DELETE FROM keys WHERE obj=?",
                              "DELETE FROM objects WHERE id=?"}) {
    sql::Stmt st(*db_, sqlText);
    st.Bind(1, std::int64_t{obj});
    st.Run();
  }
}

std::int64_t Store::PutApart(ObjectId obj, const PropValue& value) {
  Bytes encoded;
  std::string_view bytes;
  if (IsMultiValued(value.Type())) {
    encoded = EncodeMulti(value);
    bytes = std::string_view(reinterpret_cast<const char*>(encoded.data()), encoded.size());
  } else if (value.Type() == PT_STRING8) {
    bytes = value.Str();
  } else {
    bytes = std::string_view(reinterpret_cast<const char*>(value.Bin().data()), value.Bin().size());
  }
  // The row's id is the connection's last inserted row id: no RETURNING
  // and its table of results.
  if (bytes.size() > kInPlaceWriteBytes) {
    sql::Stmt apart(*file_, "INSERT INTO large_values(obj, value) VALUES(?, ?)");
    apart.Bind(1, std::int64_t{obj}).BindBlob(2, bytes);
    apart.Run();
    return file_->LastInsertId();
  }
  sql::Stmt apart(*file_, "INSERT INTO large_values(obj, value) VALUES(?, zeroblob(?))");
  apart.Bind(1, std::int64_t{obj}).Bind(2, static_cast<std::int64_t>(bytes.size()));
  apart.Run();
  const std::int64_t row = file_->LastInsertId();
  file_->WriteBlob(layout::kLargeValuesTable, "value", row, bytes);
  return row;
}

void Store::DeleteValuesApart(ObjectId obj) {
  if (!file_) return;
  sql::Stmt st(*db_, "DELETE FROM large_values WHERE obj=?");
  st.Bind(1, std::int64_t{obj});
  st.Run();
}

namespace {

// The set's bytes and the numeric id, or the name with A-Z folded: the
// store file compares names with NOCASE, which folds only those; a server
// folds more (lower()), and a name that differs there in other letters
// only misses this key and is read from the database. Written over `key`,
// whose memory is kept from one lookup to the next: a window's refresh
// and a save look up a few hundred names, and a key of a set and a name
// never fits a string's own few bytes, so a new key was an allocation
// each time.
void NamedCacheKey(const NamedProp& name, std::string& key) {
  const auto& set = name.set.bytes;
  if (name.IsId()) {
    char digits[16];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), name.Lid());
    const auto length = static_cast<std::size_t>(written.ptr - digits);
    key.resize(set.size() + 1 + length);
    std::copy(set.begin(), set.end(), key.begin());
    key[set.size()] = '#';
    std::copy(digits, written.ptr, key.begin() + static_cast<std::ptrdiff_t>(set.size() + 1));
    return;
  }
  const std::string& text = name.Text();
  const std::size_t start = set.size() + 1;
  key.resize(start + text.size());
  std::copy(set.begin(), set.end(), key.begin());
  key[start - 1] = '$';
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    key[start + i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
}

}  // namespace

bool Store::KeepsNamedId(const NamedProp& name) const {
  std::string key;
  NamedCacheKey(name, key);
  return namedIds_.count(key) != 0;
}

PropTag Store::TagFromName(const NamedProp& name, PropType type, bool create) {
  std::string& key = nameKey_;
  NamedCacheKey(name, key);
  if (auto kept = namedIds_.find(key); kept != namedIds_.end()) return MakeTag(kept->second, type);
  const bool inTransaction = db_->InTransaction();
  // A name found missing stays missing until a row is added: by this store
  // object (below), or by another connection, whose commit moves the data
  // version. Only a file's version counts every commit, so only a file's
  // missing names are kept. Inside a transaction too: the file holds still
  // for it (its version is the one it began with), and a row it adds and
  // then undoes was never kept as missing, so the miss is true of the file
  // after the transaction as well, until the version moves. A save that
  // copies fields its item lacks asks for the same few names in every unit
  // of writes.
  const bool keepAbsent = file_ != nullptr;
  std::int64_t version = 0;
  if (keepAbsent) {
    version = DataVersion();
    if (version != absentNamesVersion_) {
      absentNames_.clear();
      absentNamesVersion_ = version;
    } else if (!create && absentNames_.count(key) != 0) {
      return 0;
    }
  }
  Bytes guid(name.set.bytes.begin(), name.set.bytes.end());
  std::optional<std::int64_t> row;
  {
    sql::Stmt st(*db_, name.IsId() ? "SELECT id FROM names WHERE guid=? AND lid=?"
                                   : layout::FindNameSql(db_->GetDialect()));
    st.Bind(1, guid);
    if (name.IsId()) st.Bind(2, std::int64_t{name.Lid()});
    else st.Bind(2, std::string_view(name.Text()));
    if (st.Step()) row = st.Int(0);
  }
  if (row) {
    const auto id = static_cast<std::uint16_t>(0x8000 + *row - 1);
    if (!NameInDoubt(*row)) namedIds_.emplace(key, id);
    return MakeTag(id, type);
  }
  if (!create) {
    // Read after the version it is kept with: a commit between the two
    // moves the version again.
    if (keepAbsent) absentNames_.insert(key);
    return 0;
  }
  if (!name.IsId() && name.Text().empty()) Fail(err::INVALID_PARAMETER, "a named property needs a name");
  // Added here, even in a transaction that may yet be undone: this
  // connection's own commits do not move its data version.
  absentNames_.erase(key);
  ++namesAdded_;
  // Not kept yet, not even outside a transaction: the next lookup reads
  // the row back once it is committed.
  sql::Stmt ins(*db_, "INSERT INTO names(guid, lid, name) VALUES(?, ?, ?) RETURNING id");
  ins.Bind(1, guid);
  if (name.IsId()) ins.Bind(2, std::int64_t{name.Lid()}).BindNull(3);
  else ins.BindNull(2).Bind(3, std::string_view(name.Text()));
  row = Store::InsertedId(ins);
  if (inTransaction) namesInDoubt_.insert(*row);
  if (*row > 0x7FFE) Fail(err::TOO_BIG, "the store's named-property map is full");
  return MakeTag(static_cast<std::uint16_t>(0x8000 + *row - 1), type);
}

std::optional<NamedProp> Store::NameFromTag(PropTag tag) const {
  std::uint16_t id = IdOf(tag);
  if (!IsNamedId(id)) return std::nullopt;
  if (auto kept = namesById_.find(id); kept != namesById_.end()) return kept->second;
  sql::Stmt st(*db_, "SELECT guid, lid, name FROM names WHERE id=?");
  st.Bind(1, std::int64_t{id - 0x8000 + 1});
  if (!st.Step()) return std::nullopt;
  Bytes g = st.Blob(0);
  NamedProp n;
  std::copy(g.begin(), g.begin() + std::min<std::size_t>(16, g.size()), n.set.bytes.begin());
  if (st.IsNull(1)) n.name = st.Text(2);
  else n.name = static_cast<std::uint32_t>(st.Int(1));
  if (!NameInDoubt(id - 0x8000 + 1)) namesById_.emplace(id, n);
  return n;
}

void Store::SettleNamesInDoubt() {
  // Under a transaction the unit did not open, nothing has landed yet.
  if (db_->InTransaction() || namesInDoubt_.empty()) return;
  // Read back rather than kept from the adding: a save undone alone inside
  // the unit (its savepoint) takes its names with it unseen, and the next
  // name added may have got the same id.
  std::vector<std::int64_t> rows(namesInDoubt_.begin(), namesInDoubt_.end());
  namesInDoubt_.clear();
  // The commit has landed: a read that fails here only leaves the name to
  // be read at its next lookup.
  std::string key;
  for (const std::int64_t row : rows) {
    if (row > 0x7FFE) continue;  // refused when it was added
    const auto id = static_cast<std::uint16_t>(0x8000 + row - 1);
    std::optional<NamedProp> name;
    if (!Try([&] { name = NameFromTag(MakeTag(id, PT_UNSPECIFIED)); }) || !name) continue;
    NamedCacheKey(*name, key);
    namedIds_.emplace(key, id);
  }
}

bool Store::NameInDoubt(std::int64_t row) const {
  if (!db_->InTransaction()) {
    namesInDoubt_.clear();
    return false;
  }
  return namesInDoubt_.count(row) != 0;
}

}  // namespace qv::mapi
