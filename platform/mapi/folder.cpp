#include "platform/mapi/folder.h"

#include <algorithm>

#include "platform/mapi/clock.h"
#include "platform/mapi/entryid.h"
#include "platform/mapi/errors.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"
#include "platform/mapi/text.h"
#include "platform/sqlite/statement.h"
#include "platform/sqlite/transaction.h"

namespace qv::mapi {

namespace {
PropTag Plain(PropTag tag) { return Canonical(tag); }
}  // namespace

Folder::Folder(StorePtr store, ObjectId id) : store_(std::move(store)), id_(id) {}

void Folder::RequireLive() const {
  sql::Stmt st(store_->Db(), "SELECT state FROM objects WHERE id=? AND kind=1");
  st.Bind(1, std::int64_t{id_});
  if (!st.Step() || st.Int(0) != 0) Fail(err::OBJECT_DELETED, "the folder has been deleted");
}

Bytes Folder::EntryId() const { return store_->FolderEntryIdOf(id_); }

std::string Folder::EntryIdHex() const { return store_->FolderEntryIdHexOf(id_); }

Bytes Folder::SearchKey() const {
  auto v = Get(tags::PR_SEARCH_KEY);
  return v ? v->Bin() : Bytes();
}

std::string Folder::Name() const {
  auto v = Get(tags::PR_DISPLAY_NAME);
  return v ? v->Str() : std::string();
}

std::string Folder::ContainerClass() const {
  auto v = Get(tags::PR_CONTAINER_CLASS);
  return v ? v->Str() : std::string();
}

bool Folder::IsRoot() const {
  // Only the root has no parent: its kept id answers without a read (a
  // window's bars ask the name of folders, and so this, many times).
  if (const std::optional<ObjectId> root = store_->RootId()) return id_ == *root;
  sql::Stmt st(store_->Db(), "SELECT parent IS NULL FROM objects WHERE id=?");
  st.Bind(1, std::int64_t{id_});
  return st.Step() && st.Int(0) != 0;
}

bool Folder::IsCachedCopy() const {
  sql::Stmt st(store_->Db(), "SELECT cached FROM objects WHERE id=?");
  st.Bind(1, std::int64_t{id_});
  return st.Step() && st.Int(0) != 0;
}

void Folder::SetName(const std::string& name) {
  if (name.empty()) Fail(err::INVALID_PARAMETER, "a folder needs a name");
  FolderPtr parent = Parent();
  if (parent) {
    FolderPtr same = parent->FindSubfolder(name);
    if (same && same->Id() != id_) Fail(err::COLLISION, "a folder \"" + name + "\" already exists");
  }
  Set(tags::PR_DISPLAY_NAME, PropValue::String(name));
}

std::optional<PropValue> Folder::Get(PropTag tag) const {
  switch (Plain(tag)) {
    case tags::PR_ENTRYID:
    case tags::PR_RECORD_KEY:
    case tags::PR_LONGTERM_ENTRYID_FROM_TABLE: return PropValue::Binary(EntryId());
    case tags::PR_PARENT_ENTRYID: {
      FolderPtr p = Parent();
      return PropValue::Binary(p ? p->EntryId() : EntryId());
    }
    case tags::PR_STORE_ENTRYID: return PropValue::Binary(store_->EntryId());
    case tags::PR_STORE_RECORD_KEY: return PropValue::Binary(store_->ProviderUid());
    case tags::PR_OBJECT_TYPE: return PropValue::Long(MAPI_FOLDER);
    case tags::PR_FOLDER_TYPE: return PropValue::Long(IsRoot() ? 0 : 1);
    case tags::PR_CONTENT_COUNT: return PropValue::Long(ContentCount(false));
    case tags::PR_ASSOC_CONTENT_COUNT: return PropValue::Long(ContentCount(true));
    case tags::PR_SUBFOLDERS: return PropValue::Boolean(!Subfolders().empty());
    case tags::PR_ACCESS: return PropValue::Long(0x3F);
    case tags::PR_ACCESS_LEVEL: return PropValue::Long(1);
    case tags::PR_REPLICA_SERVER: {
      // A public folder's replica lives on the server its store names,
      // unless the folder says otherwise.
      if (auto stored = store_->KeptFolderProp(id_, tag)) return stored;
      if (store_->Kind() != StoreKind::Public) return std::nullopt;
      auto info = eid::ParseStoreId(store_->EntryId());
      if (!info || info->server.empty()) return std::nullopt;
      return PropValue::String(info->server);
    }
    default: break;
  }
  return store_->KeptFolderProp(id_, tag);
}

PropValue Folder::GetOrThrow(PropTag tag) const {
  auto v = Get(tag);
  if (!v) Fail(err::NOT_FOUND, "folder property " + TagText(tag) + " not found");
  return *v;
}

namespace {
bool Computed(PropTag t) {
  switch (Canonical(t)) {
    case tags::PR_ENTRYID:
    case tags::PR_RECORD_KEY:
    case tags::PR_PARENT_ENTRYID:
    case tags::PR_STORE_ENTRYID:
    case tags::PR_STORE_RECORD_KEY:
    case tags::PR_OBJECT_TYPE:
    case tags::PR_CONTENT_COUNT:
    case tags::PR_ASSOC_CONTENT_COUNT:
    case tags::PR_SUBFOLDERS:
    case tags::PR_LONGTERM_ENTRYID_FROM_TABLE: return true;
    default: return false;
  }
}
}  // namespace

void Folder::Set(PropTag tag, PropValue value) { SetProps({{tag, std::move(value)}}); }

void Folder::SetProps(const std::vector<std::pair<PropTag, PropValue>>& props) {
  RequireLive();
  sql::Transaction tx(store_->Db());
  PropMap current = store_->LoadProps(id_);
  bool stamped = false;
  for (const auto& [tag, value] : props) {
    if (Computed(tag)) Fail(err::NO_ACCESS, "folder property " + TagText(tag) + " cannot be written");
    current.Set(tag, value);
    if (Canonical(tag) == tags::PR_LAST_MODIFICATION_TIME) stamped = true;
  }
  if (!stamped) current.Set(tags::PR_LAST_MODIFICATION_TIME, PropValue::Systime(Now()));
  store_->Fault("folder.props");
  store_->WriteProps(id_, current, 0);
  tx.Commit();
}

bool Folder::DeleteProp(PropTag tag) {
  RequireLive();
  sql::Transaction tx(store_->Db());
  PropMap current = store_->LoadProps(id_);
  bool had = current.Erase(tag);
  if (had) store_->WriteProps(id_, current, 0);
  tx.Commit();
  return had;
}

std::vector<PropTag> Folder::PropTags() const {
  std::vector<PropTag> out = store_->LoadProps(id_).Tags();
  for (PropTag t : {tags::PR_ENTRYID, tags::PR_PARENT_ENTRYID, tags::PR_STORE_ENTRYID, tags::PR_OBJECT_TYPE,
                    tags::PR_CONTENT_COUNT, tags::PR_ASSOC_CONTENT_COUNT, tags::PR_SUBFOLDERS}) {
    out.push_back(t);
  }
  return out;
}

FolderPtr Folder::Parent() const {
  sql::Stmt st(store_->Db(), "SELECT parent FROM objects WHERE id=?");
  st.Bind(1, std::int64_t{id_});
  if (!st.Step() || st.IsNull(0)) return nullptr;
  return store_->FolderById(st.Int(0));
}

std::vector<FolderPtr> Folder::Subfolders() const {
  std::vector<FolderPtr> out;
  for (const ObjectId id : store_->SubfolderIds(id_)) out.push_back(store_->FolderById(id));
  return out;
}

FolderPtr Folder::FindSubfolder(std::string_view name) const {
  for (auto& f : Subfolders()) {
    if (EqualsFolded(f->Name(), name)) return f;
  }
  return nullptr;
}

FolderPtr Folder::CreateSubfolder(const std::string& name, const std::string& containerClass, bool openIfExists) {
  RequireLive();
  if (name.empty()) Fail(err::INVALID_PARAMETER, "a folder needs a name");
  if (FolderPtr existing = FindSubfolder(name)) {
    if (openIfExists) return existing;
    Fail(err::COLLISION, "a folder \"" + name + "\" already exists");
  }
  return CreateSubfolderWithFreeName(name, containerClass);
}

FolderPtr Folder::CreateSubfolderWithFreeName(const std::string& name, const std::string& containerClass) {
  RequireLive();
  if (name.empty()) Fail(err::INVALID_PARAMETER, "a folder needs a name");
  auto& db = store_->Db();
  sql::Transaction tx(db);
  store_->FolderTreeChanged();
  sql::Stmt ins(db, "INSERT INTO objects(kind, parent, position) VALUES(1, ?, ?) RETURNING id");
  ins.Bind(1, std::int64_t{id_}).Bind(2, store_->NextSequence());
  ObjectId id = Store::InsertedId(ins);
  sql::Stmt setEid(db, "UPDATE objects SET eid=? WHERE id=?");
  setEid.Bind(1, store_->MakeFolderEntryId(id, false, 0)).Bind(2, std::int64_t{id});
  setEid.Run();
  PropMap props;
  qv::Date now = Now();
  props.Set(tags::PR_DISPLAY_NAME, PropValue::String(name));
  if (!containerClass.empty()) props.Set(tags::PR_CONTAINER_CLASS, PropValue::String(containerClass));
  props.Set(tags::PR_SEARCH_KEY, PropValue::Binary(store_->NewSearchKey()));
  props.Set(tags::PR_CHANGE_KEY, PropValue::Binary(store_->NewChangeKey()));
  props.Set(tags::PR_CREATION_TIME, PropValue::Systime(now));
  props.Set(tags::PR_LAST_MODIFICATION_TIME, PropValue::Systime(now));
  store_->Fault("folder.create");
  store_->WriteProps(id, props, 0);
  tx.Commit();
  return store_->FolderById(id);
}

FolderPtr Folder::CreateCachedCopy(int copyNumber) {
  RequireLive();
  if (store_->Kind() != StoreKind::Public) Fail(err::NO_SUPPORT, "only public folders have cached copies");
  if (copyNumber < 0 || copyNumber > 9) Fail(err::INVALID_PARAMETER, "a cached copy number is 0 to 9");
  FolderPtr parent = Parent();
  if (!parent) Fail(err::NO_SUPPORT, "the root has no cached copy");
  auto& db = store_->Db();
  const auto cachedId = eid::ExchangeFolderId(store_->ProviderUid(), store_->DatabaseGuid(),
                                              static_cast<std::uint64_t>(id_), true, true, copyNumber);
  {
    // A copy of that number there already is a collision, as the store's
    // own callers (the next free number) expect.
    sql::Stmt taken(db, "SELECT 1 FROM objects WHERE eid=?");
    taken.Bind(1, cachedId);
    if (taken.Step()) Fail(err::COLLISION, "the folder has a cached copy of that number");
  }
  sql::Transaction tx(db);
  store_->FolderTreeChanged();
  sql::Stmt ins(db, "INSERT INTO objects(kind, parent, position, cached) VALUES(1, ?, ?, 1) RETURNING id");
  ins.Bind(1, std::int64_t{parent->Id()}).Bind(2, store_->NextSequence());
  ObjectId id = Store::InsertedId(ins);
  // Same counter as the online folder: the ids differ in the cached flag and copy number only.
  sql::Stmt setEid(db, "UPDATE objects SET eid=? WHERE id=?");
  setEid.Bind(1, cachedId).Bind(2, std::int64_t{id});
  setEid.Run();
  PropMap props = store_->LoadProps(id_);
  qv::Date now = Now();
  props.Set(tags::PR_ONLINE_ENTRYID, PropValue::Binary(EntryId()));
  props.Set(tags::PR_CREATION_TIME, PropValue::Systime(now));
  props.Set(tags::PR_LAST_MODIFICATION_TIME, PropValue::Systime(now));
  store_->WriteProps(id, props, 0);
  tx.Commit();
  return store_->FolderById(id);
}

std::vector<std::string> Folder::PathNames() const {
  std::vector<std::string> names;
  for (FolderPtr f = store_->FolderById(id_); f; f = f->Parent()) names.insert(names.begin(), f->Name());
  return names;
}

std::vector<ObjectId> Folder::ContentIds(bool associated) const {
  if (const std::vector<ObjectId>* kept = store_->KeptContentIds(id_, associated)) return *kept;
  std::vector<ObjectId> out = ReadContentIds(associated);
  store_->KeepContentIds(id_, associated, out);
  return out;
}

std::vector<ObjectId> Folder::ReadContentIds(bool associated) const {
  std::vector<ObjectId> out;
  sql::Stmt st(store_->Db(),
               "SELECT id FROM objects WHERE parent=? AND kind=2 AND assoc=? AND state=0 ORDER BY position");
  st.Bind(1, std::int64_t{id_}).Bind(2, std::int64_t{associated ? 1 : 0});
  while (st.Step()) out.push_back(st.Int(0));
  return out;
}

long Folder::ContentCount(bool associated) const {
  sql::Stmt st(store_->Db(), "SELECT COUNT(*) FROM objects WHERE parent=? AND kind=2 AND assoc=? AND state=0");
  st.Bind(1, std::int64_t{id_}).Bind(2, std::int64_t{associated ? 1 : 0});
  st.Step();
  return static_cast<long>(st.Int(0));
}

MessagePtr Folder::CreateMessage(bool associated) {
  RequireLive();
  return Message::New(store_, id_, associated);
}

MessagePtr Folder::OpenMessage(ObjectId id) const {
  sql::Stmt st(store_->Db(), "SELECT 1 FROM objects WHERE id=? AND parent=? AND kind=2 AND state=0");
  st.Bind(1, std::int64_t{id}).Bind(2, std::int64_t{id_});
  if (!st.Step()) Fail(err::NOT_FOUND, "no such message in folder \"" + Name() + "\"");
  return store_->MessageById(id);
}

std::vector<MessagePtr> Folder::Messages(bool associated) const {
  std::vector<MessagePtr> out;
  for (ObjectId id : ContentIds(associated)) out.push_back(store_->MessageById(id));
  return out;
}

std::vector<ObjectId> Folder::FindByProperty(PropTag tag, const PropValue& value, bool associated,
                                             std::size_t limit) const {
  std::vector<ObjectId> out;
  PropTag canon = Canonical(tag);
  if (value.IsMulti() || value.IsNull()) return out;
  if (!Store::Indexed(canon)) {
    for (ObjectId id : ContentIds(associated)) {
      auto m = store_->MessageById(id);
      auto v = m->Get(canon);
      if (v && v->Type() == PT_STRING8 && value.Type() == PT_STRING8 && EqualsFolded(v->Str(), value.Str())) {
        out.push_back(id);
        if (limit && out.size() >= limit) break;
      }
    }
    return out;
  }
  for (const auto& h : FindByPropertyPositioned(tag, value, associated)) {
    out.push_back(h.second);
    if (limit && out.size() >= limit) break;
  }
  return out;
}

std::vector<std::pair<std::int64_t, ObjectId>> Folder::FindByPropertyPositioned(PropTag tag, const PropValue& value,
                                                                                bool associated) const {
  const PropTag canon = Canonical(tag);
  if (value.IsMulti() || value.IsNull() || !Store::Indexed(canon)) {
    Fail(err::INVALID_PARAMETER, "no index lookup for this property or value");
  }
  // A property the store does not key (Store::Keyed) is read from every
  // row of the folder and matched as a key cut short is.
  const bool keyed = store_->Keyed(canon);
  // Candidates through the index in one statement, so that a store file
  // pays for one read transaction, and without temporary tables: the few
  // candidates are ordered and told apart here. A key that holds the whole
  // value settles the match; a key cut short (long text or bytes) or a real
  // number is compared with the stored value, read in the same statement.
  // Keys are kept under the scalar tag, a multi-valued property's elements too.
  PropTag single = WithType(canon, BaseType(TypeOf(canon)));
  PropValue probe = value.Retyped(static_cast<PropType>(TypeOf(Canonical(MakeTag(0, value.Type())))));
  // Only for a value of the property's own type: a key of another type may
  // equal it in SQLite's terms (5 and 5.0) where the values differ.
  const bool keySettles = keyed && probe.Type() == TypeOf(single) && Store::IndexKeyIsWhole(probe);
  sql::Stmt st(store_->Db(),
               !keyed       ? "SELECT o.id, o.position, p.tag, p.value FROM objects o "
                              "JOIN props p ON p.obj = o.id AND p.tag BETWEEN ?2 AND ?3 "
                              "WHERE o.parent=?1 AND o.kind=2 AND o.assoc=?4 AND o.state=0"
               : keySettles ? "SELECT k.obj, o.position FROM keys k JOIN objects o ON o.id = k.obj "
                              "WHERE k.folder=?1 AND k.tag=?2 AND k.key=?3 AND o.assoc=?4 AND o.state=0"
                            : "SELECT k.obj, o.position, p.tag, p.value FROM keys k JOIN objects o ON o.id = k.obj "
                              "JOIN props p ON p.obj = k.obj AND p.tag BETWEEN ?5 AND ?6 "
                              "WHERE k.folder=?1 AND k.tag=?2 AND k.key=?3 AND o.assoc=?4 AND o.state=0");
  const std::int64_t firstOfId = std::int64_t{IdOf(canon)} << 16;
  st.Bind(1, std::int64_t{id_}).Bind(4, std::int64_t{associated ? 1 : 0});
  if (!keyed) {
    st.Bind(2, firstOfId).Bind(3, firstOfId | 0xFFFF);
  } else {
    st.Bind(2, std::int64_t{single});
    Store::BindIndexKey(st, 3, probe);
    if (!keySettles) st.Bind(5, firstOfId).Bind(6, firstOfId | 0xFFFF);
  }
  auto same = [&](const PropValue& e) {
    if (e.Type() == PT_STRING8 && probe.Type() == PT_STRING8) return EqualsFolded(e.Str(), probe.Str());
    if (e.Type() == PT_BINARY && probe.Type() == PT_BINARY) return e.Bin() == probe.Bin();
    return e == probe;
  };
  // (position, object) of each match, in the folder's order; an object whose
  // multi-valued property holds the key twice comes once per element.
  std::vector<std::pair<std::int64_t, ObjectId>> hits;
  while (st.Step()) {
    const ObjectId id = st.Int(0);
    const std::int64_t position = st.Int(1);
    if (keySettles) {
      hits.emplace_back(position, id);
      continue;
    }
    PropValue v = Store::ReadColumn(st, 3, TypeOf(static_cast<PropTag>(st.Int(2))));
    bool match = false;
    if (v.IsMulti()) {
      for (const auto& e : v.Values()) match = match || same(e);
    } else {
      match = same(v);
    }
    if (match) hits.emplace_back(position, id);
  }
  std::sort(hits.begin(), hits.end());
  hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
  return hits;
}

std::optional<std::vector<ObjectId>> Folder::KeyHolders(PropTag tag, const PropValue& value, std::size_t most) const {
  const PropTag canon = Canonical(tag);
  if (value.IsMulti() || value.IsNull() || !Store::Indexed(canon) || !store_->Keyed(canon)) return std::nullopt;
  // As FindByPropertyPositioned settles a match by its key.
  const PropTag single = WithType(canon, BaseType(TypeOf(canon)));
  // The value as the key was written; a copy only when its type is named otherwise.
  const auto canonType = static_cast<PropType>(TypeOf(Canonical(MakeTag(0, value.Type()))));
  std::optional<PropValue> retyped;
  if (canonType != value.Type()) retyped = value.Retyped(canonType);
  const PropValue& probe = retyped ? *retyped : value;
  if (probe.Type() != TypeOf(single) || !Store::IndexKeyIsWhole(probe)) return std::nullopt;
  // Every search of a folder by a key runs it.
  static const sql::KeptSql kKeyHolders("SELECT obj FROM keys WHERE folder=?1 AND tag=?2 AND key=?3 LIMIT ?4");
  // The text's key is bound where it lies: made before the statement, it
  // outlives the statement's run.
  std::string textKey;
  sql::Stmt st(store_->Db(), kKeyHolders);
  st.Bind(1, std::int64_t{id_}).Bind(2, std::int64_t{single}).Bind(4, static_cast<std::int64_t>(most));
  Store::BindIndexKey(st, 3, probe, textKey);
  std::vector<ObjectId> holders;
  while (st.Step()) holders.push_back(st.Int(0));
  return holders;
}

std::vector<std::pair<std::int64_t, ObjectId>> Folder::FindByListEntry(PropTag tag, std::string_view entry,
                                                                       bool associated) const {
  std::vector<std::pair<std::int64_t, ObjectId>> hits;
  sql::Stmt st(store_->Db(),
               "SELECT k.obj, o.position FROM keys k JOIN objects o ON o.id = k.obj "
               "WHERE k.folder=?1 AND k.tag=?2 AND k.key=?3 AND o.assoc=?4 AND o.state=0");
  st.Bind(1, std::int64_t{id_}).Bind(2, std::int64_t{Store::ListEntryTag(tag)});
  Store::BindIndexKey(st, 3, PropValue::String(std::string(entry)));
  st.Bind(4, std::int64_t{associated ? 1 : 0});
  while (st.Step()) hits.emplace_back(st.Int(1), st.Int(0));
  std::sort(hits.begin(), hits.end());
  hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
  return hits;
}

std::optional<std::vector<std::pair<std::int64_t, ObjectId>>> Folder::FindByTextFragment(PropTag tag,
                                                                                         std::string_view fragment,
                                                                                         bool associated) const {
  // A fragment without ";" lies within one entry of a list text, and a text
  // without entries is keyed whole: a key that holds the fragment, or one
  // cut short (the fragment may lie past its end), names every message
  // whose text holds it. Folding keeps each byte's place, so a fragment
  // that is whole characters still lies in the folded text.
  if (fragment.empty() || fragment.find(';') != std::string_view::npos) return std::nullopt;
  const auto first = static_cast<unsigned char>(fragment.front());
  const auto last = static_cast<unsigned char>(fragment.back());
  if ((first & 0xC0) == 0x80 || last >= 0xC0) return std::nullopt;
  const PropTag canon = Canonical(tag);
  const std::string folded = FoldCase(fragment);
  // The keys compared as bytes. A server store keeps each value behind a
  // byte that names its kind, the fragment's too: that byte is left out of
  // the fragment and counted in the key's length.
  const bool server = store_->Db().GetDialect() == sql::Dialect::PostgreSQL;
  if (!server) {
    if (auto found = FindInTextKeys(canon, folded, associated)) return found;
  }
  sql::Stmt st(store_->Db(),
               server ? "SELECT DISTINCT k.obj, o.position FROM keys k JOIN objects o ON o.id = k.obj "
                        "WHERE k.folder=?1 AND k.tag IN (?2, ?3) AND o.assoc=?4 AND o.state=0 "
                        "AND (position(substring(CAST(?5 AS BYTEA) from 2) IN k.key) > 0 "
                        "OR octet_length(k.key) > ?6)"
                      : "SELECT DISTINCT k.obj, o.position FROM keys k JOIN objects o ON o.id = k.obj "
                        "WHERE k.folder=?1 AND k.tag IN (?2, ?3) AND o.assoc=?4 AND o.state=0 "
                        "AND (instr(CAST(k.key AS BLOB), ?5) > 0 OR length(CAST(k.key AS BLOB)) >= ?6)");
  st.Bind(1, std::int64_t{id_})
      .Bind(2, std::int64_t{WithType(canon, BaseType(TypeOf(canon)))})
      .Bind(3, std::int64_t{Store::ListEntryTag(canon)})
      .Bind(4, std::int64_t{associated ? 1 : 0})
      .Bind(5, Bytes(folded.begin(), folded.end()))
      .Bind(6, std::int64_t{Store::kIndexKeyLength});
  std::vector<std::pair<std::int64_t, ObjectId>> hits;
  while (st.Step()) hits.emplace_back(st.Int(1), st.Int(0));
  std::sort(hits.begin(), hits.end());
  hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
  return hits;
}

std::optional<std::vector<std::pair<std::int64_t, ObjectId>>> Folder::FindInTextKeys(PropTag canon,
                                                                                    std::string_view folded,
                                                                                    bool associated) const {
  // The few keys of a folder's link lists are read once and searched here
  // by each search: a substring test of every key in SQL costs as much as
  // reading them, once a search.
  const std::vector<Store::TextKey>* kept = store_->KeptTextKeys(id_, canon, associated);
  std::vector<Store::TextKey> read;
  if (!kept) {
    sql::Stmt st(store_->Db(),
                 "SELECT CAST(k.key AS BLOB), k.obj, o.position FROM keys k JOIN objects o ON o.id = k.obj "
                 "WHERE k.folder=?1 AND k.tag IN (?2, ?3) AND o.assoc=?4 AND o.state=0");
    st.Bind(1, std::int64_t{id_})
        .Bind(2, std::int64_t{WithType(canon, BaseType(TypeOf(canon)))})
        .Bind(3, std::int64_t{Store::ListEntryTag(canon)})
        .Bind(4, std::int64_t{associated ? 1 : 0});
    while (st.Step()) {
      // Too many to keep: the database searches them.
      if (read.size() == Store::kKeptTextKeysMost) return std::nullopt;
      if (st.IsNull(0)) continue;
      read.push_back({st.Blob(0), st.Int(1), st.Int(2)});
    }
    store_->KeepTextKeys(id_, canon, associated, read);
    kept = &read;
  }
  // A key cut short may hold the fragment past its end.
  std::vector<std::pair<std::int64_t, ObjectId>> hits;
  for (const Store::TextKey& k : *kept) {
    if (k.key.size() >= Store::kIndexKeyLength ||
        std::search(k.key.begin(), k.key.end(), folded.begin(), folded.end(),
                    [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }) != k.key.end()) {
      hits.emplace_back(k.position, k.obj);
    }
  }
  std::sort(hits.begin(), hits.end());
  hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
  return hits;
}

std::optional<PropTag> Folder::FirstStoredTag(std::uint16_t propId, bool associated) const {
  if (auto kept = store_->KeptFirstTag(id_, propId, associated)) return *kept;
  std::optional<PropTag> found =
      HasNoIndexKeys(propId) ? std::nullopt : ReadFirstStoredTag(propId, associated);
  store_->KeepFirstTag(id_, propId, associated, found);
  return found;
}

bool Folder::HasNoIndexKeys(std::uint16_t propId) const {
  // Every stored property of a message has index keys under its folder
  // but the bodies (Store::Indexed). A property no message holds was read
  // over every message of the folder in order, the whole contents of a
  // large folder at every window that filters on such a field; one probe
  // of the key index tells it is nowhere here.
  // A property the store does not key (the mail client's link lists) has
  // no keys however many messages hold it.
  const PropTag asBody = MakeTag(propId, PT_STRING8);
  if (!store_->Keyed(asBody) || !store_->Keyed(MakeTag(propId, PT_BINARY))) return false;
  if (auto kept = store_->KeptNoIndexKeys(id_, propId)) return *kept;
  const bool none = ReadNoIndexKeys(propId);
  store_->KeepNoIndexKeys(id_, propId, none);
  return none;
}

bool Folder::ReadNoIndexKeys(std::uint16_t propId) const {
  sql::Stmt st(store_->Db(), "SELECT 1 FROM keys WHERE folder=?1 AND tag BETWEEN ?2 AND ?3 LIMIT 1");
  const std::int64_t firstOfId = std::int64_t{propId} << 16;
  st.Bind(1, std::int64_t{id_}).Bind(2, firstOfId).Bind(3, firstOfId | 0xFFFF);
  return !st.Step();
}

std::optional<PropTag> Folder::ReadFirstStoredTag(std::uint16_t propId, bool associated) const {
  sql::Stmt st(store_->Db(),
               "SELECT p.tag FROM objects o JOIN props p ON p.obj = o.id AND p.tag BETWEEN ?2 AND ?3 "
               "WHERE o.parent=?1 AND o.kind=2 AND o.assoc=?4 AND o.state=0 ORDER BY o.position LIMIT 1");
  const std::int64_t firstOfId = std::int64_t{propId} << 16;
  st.Bind(1, std::int64_t{id_}).Bind(2, firstOfId).Bind(3, firstOfId | 0xFFFF);
  st.Bind(4, std::int64_t{associated ? 1 : 0});
  if (!st.Step()) return std::nullopt;
  return static_cast<PropTag>(st.Int(0));
}

std::vector<ObjectId> Folder::DeletedIds() const {
  std::vector<ObjectId> out;
  sql::Stmt st(store_->Db(), "SELECT id FROM objects WHERE parent=? AND kind=2 AND state=1 ORDER BY position");
  st.Bind(1, std::int64_t{id_});
  while (st.Step()) out.push_back(st.Int(0));
  return out;
}

void Folder::Restore(ObjectId message) {
  sql::Stmt st(store_->Db(),
               "UPDATE objects SET state=0, position=? WHERE id=? AND parent=? AND kind=2 AND state=1 RETURNING id");
  st.Bind(1, store_->NextSequence()).Bind(2, std::int64_t{message}).Bind(3, std::int64_t{id_});
  const bool restored = st.Step();
  st.Reset();
  if (!restored) Fail(err::NOT_FOUND, "no such deleted item in folder \"" + Name() + "\"");
  store_->NoteOwnWrite(message);
  store_->MembersChanged(id_);
}

void Folder::Purge(ObjectId message) {
  sql::Transaction tx(store_->Db());
  sql::Stmt st(store_->Db(), "SELECT 1 FROM objects WHERE id=? AND parent=? AND kind=2");
  st.Bind(1, std::int64_t{message}).Bind(2, std::int64_t{id_});
  if (!st.Step()) Fail(err::NOT_FOUND, "no such item in folder \"" + Name() + "\"");
  store_->DeleteObjectTree(message);
  tx.Commit();
}

FolderPtr Folder::CopyTo(Folder& dest, const std::string& newName) {
  RequireLive();
  std::string name = newName.empty() ? Name() : newName;
  if (newName.empty()) {
    for (int n = 2; dest.FindSubfolder(name); ++n) name = Name() + " (" + std::to_string(n) + ")";
  }
  auto& destDb = dest.GetStore()->Db();
  sql::Transaction tx(destDb);
  FolderPtr copy = dest.CreateSubfolder(name, ContainerClass());
  std::vector<std::pair<PropTag, PropValue>> props;
  PropMap mine = store_->LoadProps(id_);
  for (const auto& [tag, v] : mine.Raw()) {
    PropTag c = Canonical(tag);
    if (c == tags::PR_DISPLAY_NAME || c == tags::PR_CHANGE_KEY) continue;
    PropTag target = tag;
    if (IsNamedId(IdOf(tag))) {
      auto nm = store_->NameFromTag(tag);
      if (!nm) continue;
      target = dest.GetStore()->TagFromName(*nm, TypeOf(tag), true);
    }
    props.emplace_back(target, v);
  }
  copy->SetProps(props);
  for (bool assoc : {false, true}) {
    for (auto& m : Messages(assoc)) m->CopyTo(*copy);
  }
  for (auto& sub : Subfolders()) sub->CopyTo(*copy, sub->Name());
  tx.Commit();
  return copy;
}

void Folder::MoveTo(Folder& dest) {
  RequireLive();
  if (dest.GetStore() != store_) {
    CopyTo(dest, Name());
    Delete();
    return;
  }
  for (FolderPtr f = dest.shared_from_this(); f; f = f->Parent()) {
    if (f->Id() == id_) Fail(err::NO_SUPPORT, "a folder cannot move into itself");
  }
  if (FolderPtr same = dest.FindSubfolder(Name()); same && same->Id() != id_) {
    Fail(err::COLLISION, "a folder \"" + Name() + "\" already exists");
  }
  store_->FolderTreeChanged();
  sql::Stmt st(store_->Db(), "UPDATE objects SET parent=?, position=? WHERE id=?");
  st.Bind(1, std::int64_t{dest.Id()}).Bind(2, store_->NextSequence()).Bind(3, std::int64_t{id_});
  st.Run();
}

void Folder::Delete() {
  RequireLive();
  if (IsRoot()) Fail(err::NO_ACCESS, "the root folder cannot be deleted");
  sql::Transaction tx(store_->Db());
  store_->FolderTreeChanged();
  store_->DeleteObjectTree(id_);
  tx.Commit();
}

}  // namespace qv::mapi
