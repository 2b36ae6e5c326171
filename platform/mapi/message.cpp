#include "platform/mapi/message.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string_view>
#include <tuple>

#include "platform/mapi/acl.h"
#include "platform/mapi/clock.h"
#include "platform/mapi/durable_file.h"
#include "platform/mapi/errors.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/guid.h"
#include "platform/mapi/store.h"
#include "platform/sqlite/database.h"
#include "platform/sqlite/read_scope.h"
#include "platform/sqlite/statement.h"
#include "platform/sqlite/transaction.h"

namespace qv::mapi {

namespace {
// Object kinds of a message's parts in the objects table.
constexpr int kMessageKind = 2, kAttachmentKind = 3, kRecipientKind = 4, kEmbeddedKind = 5;

bool IsComputed(PropTag tag) {
  switch (Canonical(tag)) {
    case tags::PR_ENTRYID:
    case tags::PR_RECORD_KEY:
    case tags::PR_INSTANCE_KEY:
    case tags::PR_LONGTERM_ENTRYID_FROM_TABLE:
    case tags::PR_PARENT_ENTRYID:
    case tags::PR_STORE_ENTRYID:
    case tags::PR_STORE_RECORD_KEY:
    case tags::PR_OBJECT_TYPE:
    case tags::PR_HASATTACH:
    case tags::PR_ACCESS:
    case tags::PR_ACCESS_LEVEL: return true;
    default: return false;
  }
}

Bytes ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(err::NOT_FOUND, "cannot read \"" + path + "\"");
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const Bytes& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) Fail(err::NO_ACCESS, "cannot write \"" + path + "\"");
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  if (!out) Fail(err::DISK_ERROR, "cannot write \"" + path + "\"");
}

// Copies properties between stores, mapping named properties by name.
PropMap MapProps(const PropMap& from, Store& src, Store& dst) {
  PropMap out;
  for (const auto& [tag, v] : from.Raw()) {
    if (IsComputed(tag)) continue;
    PropTag target = tag;
    if (IsNamedId(IdOf(tag)) && &src != &dst) {
      auto name = src.NameFromTag(tag);
      if (!name) continue;
      target = dst.TagFromName(*name, TypeOf(tag), true);
    }
    out.Set(target, v);
  }
  return out;
}
}  // namespace

MessagePtr LoadEmbedded(StorePtr store, ObjectId id, Attachment* owner);

// ----- Attachment -----

std::optional<PropValue> Attachment::Get(PropTag tag) const {
  if (Canonical(tag) == tags::PR_ATTACH_NUM) return PropValue::Long(number_);
  if (Canonical(tag) == tags::PR_OBJECT_TYPE) return PropValue::Long(MAPI_ATTACH);
  if (Canonical(tag) == tags::PR_ATTACH_SIZE) {
    auto d = props_.Get(tags::PR_ATTACH_DATA_BIN);
    return PropValue::Long(d ? static_cast<std::int32_t>(d->Bin().size()) : 0);
  }
  return props_.Get(tag);
}

void Attachment::Set(PropTag tag, PropValue value) {
  if (Canonical(tag) == tags::PR_ATTACH_NUM) Fail(err::NO_ACCESS, "PR_ATTACH_NUM cannot be written");
  props_.Set(tag, std::move(value));
  changed_ = true;
  owner_->MarkDirty();
}

bool Attachment::DeleteProp(PropTag tag) {
  bool had = props_.Erase(tag);
  if (had) {
    changed_ = true;
    owner_->MarkDirty();
  }
  return had;
}

AttachMethod Attachment::Method() const {
  auto m = props_.Get(tags::PR_ATTACH_METHOD);
  return m ? static_cast<AttachMethod>(m->Int()) : NO_ATTACHMENT;
}

MessagePtr Attachment::EmbeddedMessage(bool create) {
  if (embedded_) return embedded_;
  if (!create) Fail(err::NOT_FOUND, "the attachment holds no message");
  embedded_ = MessagePtr(new Message(owner_->GetStore()));
  embedded_->embeddedIn_ = this;
  embedded_->childrenLoaded_ = true;
  embedded_->props_.Set(tags::PR_SEARCH_KEY, PropValue::Binary(owner_->GetStore()->NewSearchKey()));
  props_.Set(tags::PR_ATTACH_METHOD, PropValue::Long(ATTACH_EMBEDDED_MSG));
  changed_ = true;
  owner_->MarkDirty();
  return embedded_;
}

bool IsWebAddress(const std::string& path) {
  auto starts = [&](std::string_view prefix) {
    if (path.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(path[i])) != prefix[i]) return false;
    }
    return true;
  };
  return starts("http://") || starts("https://");
}

void Attachment::LoadFromFile(const std::string& path, AttachMethod method) {
  const bool byReference = method == ATTACH_BY_REFERENCE || method == ATTACH_BY_REF_ONLY || method == ATTACH_BY_REF_RESOLVE;
  // A reference may name a file on a web server: only its address is kept,
  // nothing is read.
  const bool webAddress = byReference && IsWebAddress(path);
  if (!webAddress && !std::filesystem::is_regular_file(path)) Fail(err::NOT_FOUND, "no file \"" + path + "\"");
  std::filesystem::path p(webAddress ? path.substr(0, path.find_first_of("?#")) : path);
  if (method == ATTACH_BY_VALUE) {
    props_.Set(tags::PR_ATTACH_DATA_BIN, PropValue::Binary(ReadFileBytes(path)));
  } else if (byReference) {
    props_.Erase(tags::PR_ATTACH_DATA_BIN);
    props_.Set(tags::PR_ATTACH_PATHNAME, PropValue::String(path));
    props_.Set(tags::PR_ATTACH_LONG_PATHNAME, PropValue::String(path));
  } else if (method == ATTACH_EMBEDDED_MSG) {
    MessagePtr source = Message::LoadFromFile(path);
    MessagePtr inner = EmbeddedMessage(true);
    source->CopyContentInto(*inner);
  } else {
    Fail(err::NO_SUPPORT, "attachment method " + std::to_string(method) + " cannot be read from a file");
  }
  NameAfterFile(p.filename().string(), p.extension().string(), method);
}

void Attachment::LoadFromData(Bytes data, const std::string& fileName) {
  props_.Set(tags::PR_ATTACH_DATA_BIN, PropValue::Binary(std::move(data)));
  const std::filesystem::path p(fileName);
  NameAfterFile(p.filename().string(), p.extension().string(), ATTACH_BY_VALUE);
}

Bytes Attachment::TakeData() {
  auto data = props_.Raw().find(tags::PR_ATTACH_DATA_BIN);
  if (data == props_.Raw().end()) return Bytes();
  if (!deleted_) return data->second.Bin();
  return std::move(*props_.Take(tags::PR_ATTACH_DATA_BIN)).TakeBin();
}

void Attachment::NameAfterFile(const std::string& file, const std::string& extension, AttachMethod method) {
  props_.Set(tags::PR_ATTACH_METHOD, PropValue::Long(method));
  props_.Set(tags::PR_ATTACH_FILENAME, PropValue::String(file));
  props_.Set(tags::PR_ATTACH_LONG_FILENAME, PropValue::String(file));
  props_.Set(tags::PR_ATTACH_EXTENSION, PropValue::String(extension));
  if (!props_.Has(tags::PR_DISPLAY_NAME)) props_.Set(tags::PR_DISPLAY_NAME, PropValue::String(file));
  changed_ = true;
  owner_->MarkDirty();
}

void Attachment::SaveToFile(const std::string& path) {
  switch (Method()) {
    case ATTACH_BY_VALUE:
    case ATTACH_OLE: {
      auto data = props_.Get(tags::PR_ATTACH_DATA_BIN);
      WriteFileBytes(path, data ? data->Bin() : Bytes());
      return;
    }
    case ATTACH_BY_REFERENCE:
    case ATTACH_BY_REF_RESOLVE:
    case ATTACH_BY_REF_ONLY: {
      auto src = props_.Get(tags::PR_ATTACH_LONG_PATHNAME);
      if (!src) src = props_.Get(tags::PR_ATTACH_PATHNAME);
      if (!src) Fail(err::NOT_FOUND, "the attachment names no file");
      WriteFileBytes(path, ReadFileBytes(src->Str()));
      return;
    }
    case ATTACH_EMBEDDED_MSG:
      EmbeddedMessage(false)->SaveAsFile(path);
      return;
    default: Fail(err::NO_SUPPORT, "the attachment has no data");
  }
}

// ----- Message -----

Message::~Message() = default;

MessagePtr Message::New(StorePtr store, ObjectId folder, bool associated) {
  MessagePtr m(new Message(std::move(store)));
  m->folder_ = folder;
  m->associated_ = associated;
  m->childrenLoaded_ = true;
  m->dirty_ = true;
  m->props_.Set(tags::PR_SEARCH_KEY, PropValue::Binary(m->store_->NewSearchKey()));
  m->props_.Set(tags::PR_MESSAGE_FLAGS, PropValue::Long(MSGFLAG_READ));
  return m;
}

const std::string& Message::EntryIdHex() const {
  if (entryIdHex_.empty() && !entryId_.empty()) entryIdHex_ = ToHex(entryId_);
  return entryIdHex_;
}

MessagePtr Message::Load(StorePtr store, ObjectId id, bool deleted) {
  MessagePtr m = Read(std::move(store), id, deleted);
  if (!m) Fail(err::NOT_FOUND, "no such message");
  return m;
}

MessagePtr Message::LoadLive(StorePtr store, ObjectId id) { return Read(std::move(store), id, false); }

namespace {

// Every opening of a message on a file runs it.
const sql::KeptSql kReadMessageWithProps(
    "SELECT parent, eid, assoc, state, kind FROM objects WHERE id=?1"
    " UNION ALL SELECT tag, value, NULL, NULL, NULL FROM props WHERE obj=?1");

}  // namespace

struct Message::Made final : Message {
  explicit Made(StorePtr store) : Message(std::move(store)) {}
};

MessagePtr Message::Read(StorePtr store, ObjectId id, bool deleted) {
  // Every search's find and every opening reads one: one allocation, not two.
  MessagePtr m = std::make_shared<Made>(store);
  m->id_ = id;
  if (const KeptMessage* kept = store->KeptMessageOf(id)) {
    if (!kept->live && !deleted) return nullptr;
    m->folder_ = kept->folder;
    m->associated_ = kept->associated;
    m->SetEntryId(kept->entryId);
    // A copy: what the caller then edits is its own.
    m->props_ = kept->props;
  } else {
    // A server store's stamp is a statement on the server each time: its
    // messages are read each time instead.
    const bool keep = store->File() && !store->Db().InTransaction();
    const Store::ContentsStamp before = keep ? store->Stamp() : Store::ContentsStamp{};
    // On a file, the message's row and then its property rows come from
    // one statement: a second one cost its own start, seek set-up, halt and
    // reset, as much as a few of the property rows it read. The row
    // placing the message is the one whose kind (never null in `objects`)
    // is there. A server's order of a compound's parts is its own choice:
    // there the two are read apart.
    const bool oneStatement = store->Db().GetDialect() == sql::Dialect::SQLite;
    sql::Stmt st = oneStatement ? sql::Stmt(store->Db(), kReadMessageWithProps)
                                : sql::Stmt(store->Db(), "SELECT parent, eid, assoc, state, kind FROM objects WHERE id=?");
    st.Bind(1, std::int64_t{id});
    if (!st.Step() || st.IsNull(4)) return nullptr;
    const bool live = st.Int(3) == 0;
    if (!live && !deleted) return nullptr;
    if (st.Int(4) != kMessageKind) Fail(err::NOT_FOUND, "no such message");
    m->folder_ = st.Int(0);
    m->associated_ = st.Int(2) != 0;
    m->SetEntryId(st.Blob(1));
    if (oneStatement) {
      Store::ReadPropRows(st, m->props_);
    } else {
      m->props_ = store->LoadProps(id);
    }
    if (keep && store->AdmitsMessage(id, before)) {
      store->KeepMessage(id, KeptMessage{m->folder_, m->associated_, live, m->entryId_, m->props_});
    }
  }
  // Read in place: a copy of the value would be copied again.
  if (const PropValue* ck = m->props_.Peek(tags::PR_CHANGE_KEY)) m->loadedChangeKey_ = ck->Bin();
  return m;
}

MessagePtr LoadEmbedded(StorePtr store, ObjectId id, Attachment* owner) {
  MessagePtr m(new Message(store));
  m->id_ = id;
  m->embeddedIn_ = owner;
  m->props_ = store->LoadProps(id);
  m->LoadChildren();
  return m;
}

FolderPtr Message::Parent() const { return folder_ ? store_->FolderById(folder_) : nullptr; }

Bytes Message::SearchKey() const {
  auto v = props_.Get(tags::PR_SEARCH_KEY);
  return v ? v->Bin() : Bytes();
}

Bytes Message::ChangeKey() const {
  auto v = props_.Get(tags::PR_CHANGE_KEY);
  return v ? v->Bin() : Bytes();
}

std::optional<PropValue> Message::Computed(PropTag tag) const {
  switch (Canonical(tag)) {
    case tags::PR_ENTRYID:
    case tags::PR_RECORD_KEY:
    case tags::PR_LONGTERM_ENTRYID_FROM_TABLE:
      if (entryId_.empty()) return std::nullopt;
      return PropValue::Binary(entryId_);
    case tags::PR_INSTANCE_KEY: {
      if (id_ == 0) return std::nullopt;
      Bytes k(4);
      for (int i = 0; i < 4; ++i) k[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(id_ >> (8 * i));
      return PropValue::Binary(k);
    }
    case tags::PR_PARENT_ENTRYID:
      if (!folder_) return std::nullopt;
      return PropValue::Binary(Parent()->EntryId());
    case tags::PR_STORE_ENTRYID: return PropValue::Binary(store_->EntryId());
    case tags::PR_STORE_RECORD_KEY: return PropValue::Binary(store_->ProviderUid());
    case tags::PR_OBJECT_TYPE: return PropValue::Long(MAPI_MESSAGE);
    case tags::PR_ACCESS: return PropValue::Long(0x3F);
    case tags::PR_ACCESS_LEVEL: return PropValue::Long(1);
    case tags::PR_HASATTACH:
    case tags::PR_MESSAGE_FLAGS: {
      bool hasAttach = false;
      if (childrenLoaded_) {
        hasAttach = !attachments_.empty();
      } else if (id_) {
        sql::Stmt st(store_->Db(), "SELECT 1 FROM objects WHERE parent=? AND kind=3 LIMIT 1");
        st.Bind(1, std::int64_t{id_});
        hasAttach = st.Step();
      }
      if (Canonical(tag) == tags::PR_HASATTACH) return PropValue::Boolean(hasAttach);
      auto stored = props_.Get(tags::PR_MESSAGE_FLAGS);
      std::int32_t flags = stored ? static_cast<std::int32_t>(stored->Int()) : 0;
      flags &= ~(MSGFLAG_ASSOCIATED | MSGFLAG_HASATTACH);
      if (associated_) flags |= MSGFLAG_ASSOCIATED;
      if (hasAttach) flags |= MSGFLAG_HASATTACH;
      return PropValue::Long(flags);
    }
    default: return std::nullopt;
  }
}

std::optional<PropValue> Message::Get(PropTag tag) const {
  if (IsComputed(tag) || Canonical(tag) == tags::PR_MESSAGE_FLAGS) {
    auto v = Computed(tag);
    if (v && TypeOf(tag) != PT_UNSPECIFIED && TypeOf(tag) != v->Type()) return std::nullopt;
    return v;
  }
  return props_.Get(tag);
}

const PropValue* Message::Peek(PropTag tag) const {
  if (IsComputed(tag) || Canonical(tag) == tags::PR_MESSAGE_FLAGS) return nullptr;
  return props_.Peek(tag);
}

PropValue Message::GetOrThrow(PropTag tag) const {
  auto v = Get(tag);
  if (!v) Fail(err::NOT_FOUND, "property " + TagText(tag) + " not found");
  return *v;
}

std::string Message::GetString(PropTag tag, std::string fallback) const {
  const PropTag text = WithType(tag, PT_STRING8);
  // A stored text is copied once, not into a value first.
  if (const PropValue* stored = Peek(text)) return stored->Str();
  auto v = Get(text);
  return v ? v->Str() : fallback;
}

void Message::Set(PropTag tag, PropValue value) {
  if (IsComputed(tag)) Fail(err::NO_ACCESS, "property " + TagText(tag) + " cannot be written");
  if (Canonical(tag) == tags::PR_MESSAGE_FLAGS) {
    value = PropValue::Long(static_cast<std::int32_t>(value.Int() & ~(MSGFLAG_ASSOCIATED | MSGFLAG_HASATTACH)));
  }
  props_.Set(tag, std::move(value));
  MarkDirty();
}

bool Message::Append(PropTag tag, PropValue element) {
  if (IsComputed(tag)) Fail(err::NO_ACCESS, "property " + TagText(tag) + " cannot be written");
  if (!props_.Append(Canonical(tag), std::move(element))) return false;
  MarkDirty();
  return true;
}

bool Message::DeleteProp(PropTag tag) {
  if (IsComputed(tag)) Fail(err::NO_ACCESS, "property " + TagText(tag) + " cannot be deleted");
  bool had = props_.Erase(tag);
  if (had) MarkDirty();
  return had;
}

std::vector<PropTag> Message::PropTags() const {
  std::vector<PropTag> out = props_.Tags();
  for (PropTag t : {tags::PR_ENTRYID, tags::PR_PARENT_ENTRYID, tags::PR_STORE_ENTRYID, tags::PR_RECORD_KEY,
                    tags::PR_OBJECT_TYPE, tags::PR_HASATTACH}) {
    // PR_HASATTACH is always answered (true or false): whether there are
    // attachments need not be asked to list it.
    if (t == tags::PR_HASATTACH || Get(t)) out.push_back(t);
  }
  return out;
}

PropTag Message::NamedTag(const NamedProp& name, PropType type, bool create) {
  return store_->TagFromName(name, type, create);
}

void Message::MarkDirty() {
  dirty_ = true;
  if (embeddedIn_) {
    embeddedIn_->changed_ = true;
    embeddedIn_->owner_->MarkDirty();
  }
}

void Message::LoadChildren() {
  if (childrenLoaded_) return;
  childrenLoaded_ = true;
  if (id_ == 0) return;
  // Both reads see one state of the store: the rows the second reads are
  // those of the children the first found.
  sql::ReadScope reads(store_->Db());
  // Put in order here: SQLite would sort the two kinds' rows in a temporary
  // table made and dropped at every message's first look at its children.
  // The kinds are a range, not a list: SQLite walks an IN list from a
  // temporary table of its own too.
  sql::Stmt st(store_->Db(), "SELECT id, kind, position FROM objects WHERE parent=? AND kind BETWEEN 3 AND 4");
  st.Bind(1, std::int64_t{id_});
  std::vector<std::tuple<std::int64_t, ObjectId, int>> placed;
  while (st.Step()) placed.emplace_back(st.Int(2), st.Int(0), static_cast<int>(st.Int(1)));
  std::sort(placed.begin(), placed.end());
  std::vector<std::pair<ObjectId, int>> rows;
  rows.reserve(placed.size());
  for (const auto& [position, child, kind] : placed) rows.emplace_back(child, kind);
  // Each child's properties, in the order of `rows`; `byId` finds a row's
  // place by the child's id.
  std::vector<PropMap> childProps(rows.size());
  std::vector<std::pair<ObjectId, std::size_t>> byId;
  byId.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) byId.emplace_back(rows[i].first, i);
  std::sort(byId.begin(), byId.end());
  auto read = [&](sql::Stmt& props) {
    while (props.Step()) {
      const ObjectId obj = props.Int(0);
      const auto at = std::lower_bound(byId.begin(), byId.end(), std::pair<ObjectId, std::size_t>{obj, 0});
      if (at == byId.end() || at->first != obj) continue;
      const auto tag = static_cast<PropTag>(props.Int(1));
      childProps[at->second].SetInOrder(tag, Store::ReadColumn(props, 2, TypeOf(tag)));
    }
  };
  // Every child's rows in one statement: a mail of 25 recipients read them
  // in 25 statements more, at every first look at its recipients. Children
  // written in one save have ids one after another (nearly every message):
  // their rows are one range of the properties' key, read without going
  // through the objects again.
  if (!byId.empty() && byId.back().first - byId.front().first + 1 == static_cast<ObjectId>(byId.size())) {
    sql::Stmt props(store_->Db(), "SELECT obj, tag, value FROM props WHERE obj BETWEEN ? AND ?");
    props.Bind(1, std::int64_t{byId.front().first}).Bind(2, std::int64_t{byId.back().first});
    read(props);
  } else if (!byId.empty()) {
    sql::Stmt props(store_->Db(),
                    "SELECT p.obj, p.tag, p.value FROM objects o JOIN props p ON p.obj = o.id "
                    "WHERE o.parent=? AND o.kind BETWEEN 3 AND 4");
    props.Bind(1, std::int64_t{id_});
    read(props);
  }
  storedRecipients_.clear();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto [child, kind] = rows[i];
    PropMap props = std::move(childProps[i]);
    if (kind == kRecipientKind) {
      storedRecipients_.push_back({child, props});
      recipients_.push_back(std::move(props));
      continue;
    }
    auto numProp = props.Get(tags::PR_ATTACH_NUM);
    int num = numProp ? static_cast<int>(numProp->Int()) : nextAttachNum_;
    props.Erase(tags::PR_ATTACH_NUM);
    auto a = std::make_shared<Attachment>(this, num);
    a->props_ = std::move(props);
    a->storedRow_ = child;
    nextAttachNum_ = std::max(nextAttachNum_, num + 1);
    sql::Stmt emb(store_->Db(), "SELECT id FROM objects WHERE parent=? AND kind=5");
    emb.Bind(1, std::int64_t{child});
    if (emb.Step()) {
      ObjectId embId = emb.Int(0);
      a->storedEmbedded_ = embId;
      a->embedded_ = LoadEmbedded(store_, embId, a.get());
    }
    a->changed_ = false;
    attachments_.push_back(std::move(a));
  }
}

std::vector<PropMap>& Message::Recipients() {
  LoadChildren();
  MarkDirty();  // callers edit the rows in place
  return recipients_;
}

const std::vector<PropMap>& Message::RecipientRows() {
  LoadChildren();
  return recipients_;
}

PropMap& Message::AddRecipient(const std::string& name, const std::string& address, const std::string& addrType,
                               RecipientType type) {
  LoadChildren();
  PropMap r;
  r.Set(tags::PR_DISPLAY_NAME, PropValue::String(name));
  r.Set(tags::PR_EMAIL_ADDRESS, PropValue::String(address));
  r.Set(tags::PR_ADDRTYPE, PropValue::String(addrType));
  r.Set(tags::PR_RECIPIENT_TYPE, PropValue::Long(type));
  if (addrType == "SMTP") r.Set(tags::PR_SMTP_ADDRESS, PropValue::String(address));
  recipients_.push_back(std::move(r));
  MarkDirty();
  return recipients_.back();
}

void Message::RemoveRecipient(std::size_t index) {
  LoadChildren();
  if (index >= recipients_.size()) Fail(err::NOT_FOUND, "no recipient " + std::to_string(index));
  recipients_.erase(recipients_.begin() + static_cast<long>(index));
  MarkDirty();
}

std::vector<AttachmentPtr> Message::Attachments() {
  LoadChildren();
  return attachments_;
}

AttachmentPtr Message::CreateAttachment() {
  LoadChildren();
  auto a = std::make_shared<Attachment>(this, nextAttachNum_++);
  a->props_.Set(tags::PR_ATTACH_METHOD, PropValue::Long(ATTACH_BY_VALUE));
  a->props_.Set(tags::PR_RENDERING_POSITION, PropValue::Long(-1));
  attachments_.push_back(a);
  MarkDirty();
  return a;
}

void Message::DeleteAttachment(int number) {
  LoadChildren();
  for (auto it = attachments_.begin(); it != attachments_.end(); ++it) {
    if ((*it)->Number() == number) {
      if ((*it)->storedRow_ != 0) childRowsUnknown_ = true;
      (*it)->deleted_ = true;
      attachments_.erase(it);
      MarkDirty();
      return;
    }
  }
  Fail(err::NOT_FOUND, "no attachment " + std::to_string(number));
}

void Message::InsertRecipients(ObjectId owner) {
  auto& db = store_->Db();
  for (const auto& r : recipients_) {
    sql::Stmt ins(db, "INSERT INTO objects(kind, parent, position) VALUES(4, ?, ?) RETURNING id");
    ins.Bind(1, std::int64_t{owner}).Bind(2, store_->NextSequence());
    store_->WriteProps(Store::InsertedId(ins), r, 0, nullptr, Store::Rows::None);
  }
}

void Message::InsertAttachments(ObjectId owner) {
  auto& db = store_->Db();
  for (const auto& a : attachments_) {
    sql::Stmt ins(db, "INSERT INTO objects(kind, parent, position) VALUES(3, ?, ?) RETURNING id");
    ins.Bind(1, std::int64_t{owner}).Bind(2, store_->NextSequence());
    ObjectId attId = Store::InsertedId(ins);
    PropMap number;
    number.Set(tags::PR_ATTACH_NUM, PropValue::Long(a->number_));
    store_->WriteProps(attId, a->props_, 0, &number, Store::Rows::None);
    if (a->embedded_) {
      sql::Stmt emb(db, "INSERT INTO objects(kind, parent, position) VALUES(5, ?, ?) RETURNING id");
      emb.Bind(1, std::int64_t{attId}).Bind(2, store_->NextSequence());
      ObjectId embId = Store::InsertedId(emb);
      store_->WriteProps(embId, a->embedded_->props_, 0, nullptr, Store::Rows::None);
      a->embedded_->LoadChildren();
      a->embedded_->WriteChildren(embId);
    }
  }
}

void Message::WriteChildren(ObjectId owner) {
  auto& db = store_->Db();
  std::vector<ObjectId> old;
  {
    sql::Stmt st(db, "SELECT id FROM objects WHERE parent=? AND kind BETWEEN 3 AND 4");
    st.Bind(1, std::int64_t{owner});
    while (st.Step()) old.push_back(st.Int(0));
  }
  for (ObjectId c : old) store_->DeleteObjectTree(c);
  InsertRecipients(owner);
  InsertAttachments(owner);
}

Message::ChildRowsWritten Message::WriteChangedChildren(ObjectId owner, bool ownerNew) {
  auto& db = store_->Db();
  // The rows the store holds now, with their places.
  std::map<ObjectId, std::pair<int, std::int64_t>> stored;
  if (!ownerNew) {
    sql::Stmt st(db, "SELECT id, kind, position FROM objects WHERE parent=? AND kind BETWEEN 3 AND 4");
    st.Bind(1, std::int64_t{owner});
    while (st.Step()) stored[st.Int(0)] = {static_cast<int>(st.Int(1)), st.Int(2)};
  }
  auto holds = [&](ObjectId row, int kind) {
    auto it = stored.find(row);
    return it != stored.end() && it->second.first == kind;
  };
  // A kept row stays where it is unless an added one now comes before it:
  // each kind is read back in the order of its rows' places.
  std::map<int, std::int64_t> last{{kRecipientKind, 0}, {kAttachmentKind, 0}};
  auto keep = [&](ObjectId row) {
    auto it = stored.find(row);
    const int kind = it->second.first;
    std::int64_t position = it->second.second;
    if (position <= last[kind]) {
      position = store_->NextSequence();
      sql::Stmt up(db, "UPDATE objects SET position=? WHERE id=?");
      up.Bind(1, position).Bind(2, std::int64_t{row});
      up.Run();
    }
    last[kind] = position;
    stored.erase(it);
  };
  auto insert = [&](int kind) {
    const std::int64_t position = store_->NextSequence();
    sql::Stmt ins(db, "INSERT INTO objects(kind, parent, position) VALUES(?, ?, ?) RETURNING id");
    ins.Bind(1, std::int64_t{kind}).Bind(2, std::int64_t{owner}).Bind(3, position);
    last[kind] = position;
    return Store::InsertedId(ins);
  };

  ChildRowsWritten written;
  std::size_t next = 0;  // the first stored recipient row not yet passed
  for (const PropMap& r : recipients_) {
    std::size_t k = next;
    while (k < storedRecipients_.size() &&
           !(storedRecipients_[k].props.Raw() == r.Raw() && holds(storedRecipients_[k].row, kRecipientKind))) {
      ++k;
    }
    if (k < storedRecipients_.size()) {
      keep(storedRecipients_[k].row);
      written.recipients.push_back({storedRecipients_[k].row, r});
      next = k + 1;
      continue;
    }
    const ObjectId row = insert(kRecipientKind);
    store_->WriteProps(row, r, 0, nullptr, Store::Rows::None);
    written.recipients.push_back({row, r});
  }

  for (const auto& a : attachments_) {
    const bool known = a->storedRow_ != 0 && holds(a->storedRow_, kAttachmentKind);
    if (known && !a->changed_) {
      keep(a->storedRow_);
      written.attachments.emplace_back(a.get(), a->storedRow_);
      continue;
    }
    ObjectId row = 0;
    if (known) {
      row = a->storedRow_;
      keep(row);
      // Its embedded message, whatever it holds, is written again below.
      std::vector<ObjectId> embeddedRows;
      sql::Stmt st(db, "SELECT id FROM objects WHERE parent=? AND kind=5");
      st.Bind(1, std::int64_t{row});
      while (st.Step()) embeddedRows.push_back(st.Int(0));
      for (ObjectId e : embeddedRows) store_->DeleteObjectTree(e);
    } else {
      row = insert(kAttachmentKind);
    }
    PropMap number;
    number.Set(tags::PR_ATTACH_NUM, PropValue::Long(a->number_));
    store_->WriteProps(row, a->props_, 0, &number, known ? Store::Rows::Stored : Store::Rows::None);
    if (a->embedded_) {
      sql::Stmt emb(db, "INSERT INTO objects(kind, parent, position) VALUES(5, ?, ?) RETURNING id");
      emb.Bind(1, std::int64_t{row}).Bind(2, store_->NextSequence());
      ObjectId embId = Store::InsertedId(emb);
      store_->WriteProps(embId, a->embedded_->props_, 0, nullptr, Store::Rows::None);
      a->embedded_->LoadChildren();
      a->embedded_->WriteChildren(embId);
    }
    written.attachments.emplace_back(a.get(), row);
  }
  // What is left was removed.
  for (const auto& [row, place] : stored) store_->DeleteObjectTree(row);
  return written;
}

void Message::ForgetStoredChildren() {
  storedRecipients_.clear();
  for (const auto& a : attachments_) a->changed_ = true;
  childRowsUnknown_ = true;
}

bool Message::ChildRowsAsStored() const {
  if (childRowsUnknown_ || !attachments_.empty() || recipients_.size() != storedRecipients_.size()) return false;
  for (std::size_t i = 0; i < recipients_.size(); ++i) {
    if (!(recipients_[i].Raw() == storedRecipients_[i].props.Raw())) return false;
  }
  return true;
}

namespace {

enum class Access { Create, Edit, Delete };

// On a store that enforces its access lists (a public store several users
// share), what the folder's list does not grant the session user is refused
// before anything is written, as a server refuses it. Whether an item is
// the user's own is read from the store, not from the edited copy.
void CheckAccess(Store& store, ObjectId folder, ObjectId message, Access need) {
  if (!store.EnforcesAccessLists()) return;
  FolderPtr f = store.FolderById(folder);
  const std::int32_t granted = RightsOf(*f, store.SessionUserId());
  bool own = false;
  if (message != 0 && !store.SessionUserId().empty()) {
    auto creator = store.LoadProps(message).Get(tags::PR_CREATOR_ENTRYID);
    own = creator && creator->Bin() == store.SessionUserId();
  }
  auto has = [granted](std::int32_t right) { return (granted & right) != 0; };
  const char* what = nullptr;
  switch (need) {
    case Access::Create:
      if (has(rights::Create)) return;
      what = "create items";
      break;
    case Access::Edit:
      if (has(rights::EditAny) || (own && has(rights::EditOwned))) return;
      what = has(rights::EditOwned) ? "change the items of other users" : "change items";
      break;
    case Access::Delete:
      if (has(rights::DeleteAny) || (own && has(rights::DeleteOwned))) return;
      what = has(rights::DeleteOwned) ? "delete the items of other users" : "delete items";
      break;
  }
  const std::string user = store.SessionUserName().empty() ? std::string("this user") : store.SessionUserName();
  Fail(err::NO_ACCESS, "You do not have sufficient permission to perform this operation on this object: " + user +
                           " may not " + what + " in the folder \"" + f->Name() + "\" of the store \"" +
                           store.DisplayName() + "\".");
}

}  // namespace

void Message::SaveChanges(bool force, FailedSave failed) {
  if (embeddedIn_) {
    // An embedded message lives in its attachment: the outer save writes it.
    embeddedIn_->owner_->MarkDirty();
    dirty_ = false;
    return;
  }
  auto& db = store_->Db();
  std::optional<sql::Transaction> tx;
  if (failed == FailedSave::UndoneAlone || !db.InTransaction()) tx.emplace(db);
  ObjectId id = id_;
  Bytes entryId = entryId_;
  // The change key as stored now, read on its own and once: whether another
  // save came between needs no other row of the message.
  std::optional<std::optional<Bytes>> storedChangeKey;
  auto changeKeyStored = [&]() -> const std::optional<Bytes>& {
    if (!storedChangeKey) {
      sql::Stmt ck(db, "SELECT value FROM props WHERE obj=? AND tag=?");
      ck.Bind(1, std::int64_t{id}).Bind(2, std::int64_t{tags::PR_CHANGE_KEY});
      storedChangeKey.emplace();
      if (ck.Step()) *storedChangeKey = Store::ReadColumn(ck, 0, PT_BINARY).Bin();
    }
    return *storedChangeKey;
  };
  if (id == 0) {
    sql::Stmt f(db, "SELECT state FROM objects WHERE id=? AND kind=1");
    f.Bind(1, std::int64_t{folder_});
    if (!f.Step() || f.Int(0) != 0) Fail(err::OBJECT_DELETED, "the message's folder has been deleted");
    if (!associated_) CheckAccess(*store_, folder_, 0, Access::Create);
  } else {
    sql::Stmt st(db, "SELECT state FROM objects WHERE id=?");
    st.Bind(1, std::int64_t{id});
    if (!st.Step() || st.Int(0) != 0) Fail(err::OBJECT_DELETED, "the message has been moved or deleted");
    if (!associated_) CheckAccess(*store_, folder_, id, Access::Edit);
    if (!force) {
      const std::optional<Bytes>& ck = changeKeyStored();
      if (ck && *ck != loadedChangeKey_) Fail(err::OBJECT_CHANGED, "the message has been changed since it was opened");
    }
  }
  PropMap staged = props_;
  qv::Date now = Now();
  if (!staged.Has(tags::PR_CREATION_TIME)) staged.Set(tags::PR_CREATION_TIME, PropValue::Systime(now));
  staged.Set(tags::PR_LAST_MODIFICATION_TIME, PropValue::Systime(now));
  if (id == 0 && !staged.Has(tags::PR_CREATOR_ENTRYID) && !store_->SessionUserId().empty()) {
    staged.Set(tags::PR_CREATOR_ENTRYID, PropValue::Binary(store_->SessionUserId()));
    staged.Set(tags::PR_CREATOR_NAME, PropValue::String(store_->SessionUserName()));
  }
  // A new message's change number and its place in the folder are drawn
  // together.
  std::array<std::int64_t, 2> numbers{};
  if (id == 0) {
    numbers = store_->NextSequencePair();
  } else {
    numbers[0] = store_->NextSequence();
  }
  Bytes changeKey = store_->ChangeKeyOf(numbers[0]);
  staged.Set(tags::PR_CHANGE_KEY, PropValue::Binary(changeKey));
  // A normal message's save leaves what was read from the folder's hidden
  // ones (its field definitions) as it was.
  const Store::Touching touching = associated_ ? Store::Touching::Any : Store::Touching::NormalOnly;
  if (id == 0) {
    store_->MembersChanged(folder_, touching);
    Store::NewMessageRow row = store_->InsertMessageRow(folder_, associated_, numbers[1]);
    id = row.id;
    entryId = std::move(row.entryId);
  }
  // Rows another save wrote since this object read them (a forced save
  // over it, another program's) are not the ones it knows.
  bool childRowsOurs = true;
  if (childrenLoaded_ && id_ != 0) {
    const std::optional<Bytes>& ck = changeKeyStored();
    childRowsOurs = ck && *ck == loadedChangeKey_;
  }
  store_->NoteOwnWrite(id);
  store_->Fault("message.props");
  store_->WriteProps(id, staged, folder_, nullptr, id_ == 0 ? Store::Rows::None : Store::Rows::Stored, touching);
  ChildRowsWritten children;
  // A stored message whose children are as it read or last saved them has
  // none to read back or write: its recipient rows stay as they are, and
  // what this object knows of them stays too.
  bool childrenWritten = false;
  if (childrenLoaded_) {
    if (!childRowsOurs) ForgetStoredChildren();
    store_->Fault("message.children");
    if (id_ == 0 || !ChildRowsAsStored()) {
      children = WriteChangedChildren(id, id_ == 0);
      childrenWritten = true;
    }
  }
  store_->Publish(id_ == 0 ? ContentChange::Kind::Added : ContentChange::Kind::Changed, folder_, id);
  store_->Fault("message.commit");
  if (tx) tx->Commit();
  if (childrenWritten) {
    storedRecipients_ = std::move(children.recipients);
    for (auto& [attachment, row] : children.attachments) {
      attachment->storedRow_ = row;
      attachment->changed_ = false;
    }
    childRowsUnknown_ = false;
  }
  if (childrenLoaded_) {
    // Inside a transaction of the caller's that is no unit of work, the
    // rows may yet be undone without this object hearing of it.
    if (db.InTransaction() && !store_->InUnitOfWork()) ForgetStoredChildren();
  }
  // Inside a unit of work the save is the store's only when the unit
  // commits: undone, the message is again what it was before it.
  if (store_->InUnitOfWork()) {
    store_->OnUndo([weak = weak_from_this(), props = props_, oldId = id_, oldEntryId = entryId_,
                    oldChangeKey = loadedChangeKey_, wasDirty = dirty_] {
      auto self = weak.lock();
      if (!self) return;
      self->ForgetStoredChildren();
      self->props_ = props;
      self->id_ = oldId;
      self->SetEntryId(oldEntryId);
      self->loadedChangeKey_ = oldChangeKey;
      self->dirty_ = wasDirty || oldId == 0;
    });
  }
  // Only now does this object take on the saved state.
  props_ = std::move(staged);
  id_ = id;
  SetEntryId(std::move(entryId));
  loadedChangeKey_ = changeKey;
  dirty_ = false;
}

bool Message::ReadsAsStored() const {
  if (id_ == 0 || dirty_ || embeddedIn_ || loadedChangeKey_.empty()) return false;
  // A kept message is the stored state itself, until anything writes.
  if (const KeptMessage* kept = store_->KeptMessageOf(id_)) {
    // Compared in place: a copy of the key was an allocation a look.
    const PropValue* changeKey = kept->props.Peek(tags::PR_CHANGE_KEY);
    return kept->live && kept->folder == folder_ && changeKey && changeKey->Bin() == loadedChangeKey_;
  }
  sql::Stmt st(store_->Db(),
               "SELECT o.state, o.parent, p.value FROM objects o "
               "LEFT JOIN props p ON p.obj = o.id AND p.tag = ?2 WHERE o.id = ?1 AND o.kind = 2");
  st.Bind(1, std::int64_t{id_}).Bind(2, std::int64_t{tags::PR_CHANGE_KEY});
  if (!st.Step() || st.Int(0) != 0 || st.Int(1) != static_cast<std::int64_t>(folder_) || st.IsNull(2)) return false;
  return Store::ReadColumn(st, 2, PT_BINARY).Bin() == loadedChangeKey_;
}

void Message::Revert() {
  if (embeddedIn_) return;
  if (id_ == 0) {
    Bytes key = SearchKey();
    props_.Clear();
    props_.Set(tags::PR_SEARCH_KEY, PropValue::Binary(key));
    recipients_.clear();
    attachments_.clear();
    dirty_ = false;
    return;
  }
  MessagePtr fresh = Load(store_, id_);
  props_ = fresh->props_;
  loadedChangeKey_ = fresh->loadedChangeKey_;
  SetEntryId(fresh->entryId_);
  folder_ = fresh->folder_;
  recipients_.clear();
  attachments_.clear();
  childrenLoaded_ = false;
  dirty_ = false;
}

void Message::CopyContentInto(Message& target) const {
  auto self = const_cast<Message*>(this);
  self->LoadChildren();
  target.LoadChildren();
  Bytes searchKey = SearchKey();
  target.props_ = MapProps(props_, *store_, *target.store_);
  target.props_.Erase(tags::PR_CHANGE_KEY);
  target.props_.Set(tags::PR_SEARCH_KEY, PropValue::Binary(searchKey));
  target.recipients_.clear();
  for (const auto& r : recipients_) target.recipients_.push_back(MapProps(r, *store_, *target.store_));
  target.attachments_.clear();
  target.nextAttachNum_ = 0;
  for (const auto& a : attachments_) {
    auto copy = std::make_shared<Attachment>(&target, target.nextAttachNum_++);
    copy->props_ = MapProps(a->props_, *store_, *target.store_);
    if (a->embedded_) {
      copy->embedded_ = MessagePtr(new Message(target.store_));
      copy->embedded_->embeddedIn_ = copy.get();
      copy->embedded_->childrenLoaded_ = true;
      a->embedded_->CopyContentInto(*copy->embedded_);
    }
    target.attachments_.push_back(std::move(copy));
  }
  target.MarkDirty();
}

MessagePtr Message::CopyTo(Folder& dest, bool save) {
  MessagePtr copy = dest.CreateMessage(associated_);
  CopyContentInto(*copy);
  if (save) copy->SaveChanges();
  return copy;
}

void Message::MoveTo(Folder& dest) {
  if (id_ == 0 || embeddedIn_) Fail(err::NOT_FOUND, "an unsaved message cannot be moved");
  // Tests make a move fail here, before anything has changed.
  store_->Fault("message.move");
  if (dest.GetStore() != store_) {
    MessagePtr copy = CopyTo(dest);
    Delete(DeleteMode::Hard);
    store_ = copy->store_;
    id_ = copy->id_;
    folder_ = copy->folder_;
    SetEntryId(copy->entryId_);
    loadedChangeKey_ = copy->loadedChangeKey_;
    props_ = copy->props_;
    recipients_.clear();
    attachments_.clear();
    childrenLoaded_ = false;
    dirty_ = false;
    return;
  }
  auto& db = store_->Db();
  sql::Transaction tx(db);
  sql::Stmt st(db, "SELECT state FROM objects WHERE id=?");
  st.Bind(1, std::int64_t{id_});
  if (!st.Step() || st.Int(0) != 0) Fail(err::OBJECT_DELETED, "the message has been moved or deleted");
  if (!associated_) {
    CheckAccess(*store_, folder_, id_, Access::Delete);
    CheckAccess(*store_, dest.Id(), 0, Access::Create);
  }
  Bytes newId = store_->IsExchange() ? store_->MakeMessageEntryId(dest.Id(), id_) : entryId_;
  store_->MembersChanged(0);
  store_->NoteOwnWrite(id_);
  sql::Stmt up(db, "UPDATE objects SET parent=?, position=?, eid=? WHERE id=?");
  up.Bind(1, std::int64_t{dest.Id()}).Bind(2, store_->NextSequence()).Bind(3, newId).Bind(4, std::int64_t{id_});
  up.Run();
  sql::Stmt keys(db, "UPDATE keys SET folder=? WHERE obj=?");
  keys.Bind(1, std::int64_t{dest.Id()}).Bind(2, std::int64_t{id_});
  keys.Run();
  store_->Publish(ContentChange::Kind::Removed, folder_, id_);
  store_->Publish(ContentChange::Kind::Added, dest.Id(), id_);
  tx.Commit();
  folder_ = dest.Id();
  SetEntryId(std::move(newId));
}

void Message::Delete(DeleteMode mode) {
  if (id_ == 0 || embeddedIn_) Fail(err::NOT_FOUND, "an unsaved message cannot be deleted");
  auto& db = store_->Db();
  sql::Stmt st(db, "SELECT state FROM objects WHERE id=?");
  st.Bind(1, std::int64_t{id_});
  if (!st.Step() || st.Int(0) != 0) Fail(err::OBJECT_DELETED, "the message has been moved or deleted");
  if (!associated_) CheckAccess(*store_, folder_, id_, Access::Delete);
  if (mode == DeleteMode::ToDeletedItems) {
    FolderPtr bin;
    try {
      bin = store_->GetDefaultFolder(DefaultFolder::DeletedItems);
    } catch (const AutomationError&) {
      bin = nullptr;
    }
    if (bin && bin->Id() != folder_) {
      MoveTo(*bin);
      return;
    }
    mode = DeleteMode::Soft;
  }
  if (mode == DeleteMode::Soft) {
    sql::Transaction tx(db);
    sql::Stmt up(db, "UPDATE objects SET state=1 WHERE id=?");
    up.Bind(1, std::int64_t{id_});
    up.Run();
    store_->Publish(ContentChange::Kind::Removed, folder_, id_);
    tx.Commit();
    store_->Touched();
    store_->NoteOwnWrite(id_);
    store_->MembersChanged(folder_);
    return;
  }
  sql::Transaction tx(db);
  store_->Publish(ContentChange::Kind::Removed, folder_, id_);
  store_->DeleteObjectTree(id_);
  tx.Commit();
}

void Message::SaveAsFile(const std::string& path) {
  // The file's store is made in memory and written out whole, once: beside
  // the file under another name, synced, and moved over it at the end, so a
  // failure on the way (a full disk) leaves an earlier file as it was. A
  // store made on the disk would sync its making, its opening and its
  // commit each, for a file nobody writes to until it is whole.
  StoreOptions o;
  o.defaultFolders = false;
  o.displayName = "Message";
  o.filePath = path;
  std::string image;
  {
    StorePtr file = Store::CreateFromBlank(StoreKind::PersonalFile, o);
    MessagePtr copy = file->Root()->CreateMessage(false);
    CopyContentInto(*copy);
    copy->SaveChanges();
    image = file->File()->Image();
  }
  // A journal or log left beside `path` belongs to no store now; SQLite
  // would apply it to the new file.
  std::error_code ignored;
  for (const char* suffix : {"-journal", "-wal", "-shm"}) std::filesystem::remove(path + suffix, ignored);
  durable::WriteFile(path, image);
}

MessagePtr Message::LoadFromFile(const std::string& path) {
  StorePtr file = Store::Open(path);
  auto ids = file->Root()->ContentIds(false);
  if (ids.empty()) Fail(err::CORRUPT_DATA, "\"" + path + "\" holds no message");
  return file->MessageById(ids.front());
}

MessagePtr Message::ReadFromFile(const std::string& path) {
  StorePtr file = Store::ReadIntoMemory(path);
  auto ids = file->Root()->ContentIds(false);
  if (ids.empty()) Fail(err::CORRUPT_DATA, "\"" + path + "\" holds no message");
  return file->MessageById(ids.front());
}

}  // namespace qv::mapi
