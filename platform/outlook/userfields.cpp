#include "platform/outlook/userfields.h"

#include <atomic>
#include <memory>

#include "platform/automation/object.h"
#include "platform/automation/vbruntime.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/guid.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"
#include "platform/sqlite/connection.h"

namespace qv::outlook {

namespace {

std::atomic<std::uint64_t> folderUserFieldWrites{0};
std::atomic<std::uint64_t> folderUserFieldReads{0};

void Put32(mapi::Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(mapi::Bytes& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
bool Get32(const mapi::Bytes& b, std::size_t& p, std::uint32_t& v) {
  if (p + 4 > b.size()) return false;
  v = b[p] | (b[p + 1] << 8) | (b[p + 2] << 16) | (static_cast<std::uint32_t>(b[p + 3]) << 24);
  p += 4;
  return true;
}
bool Get16(const mapi::Bytes& b, std::size_t& p, std::uint16_t& v) {
  if (p + 2 > b.size()) return false;
  v = static_cast<std::uint16_t>(b[p] | (b[p + 1] << 8));
  p += 2;
  return true;
}

std::vector<std::uint16_t> ToUtf16(const std::string& s) {
  std::vector<std::uint16_t> out;
  std::size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    std::uint32_t cp = c;
    int extra = 0;
    if (c >= 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else if (c >= 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if (c >= 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    }
    ++i;
    for (int k = 0; k < extra && i < s.size(); ++k, ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<std::uint16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<std::uint16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<std::uint16_t>(cp));
    }
  }
  return out;
}

std::string FromUtf16(const std::vector<std::uint16_t>& u) {
  std::string out;
  for (std::size_t i = 0; i < u.size(); ++i) {
    std::uint32_t cp = u[i];
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < u.size()) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (u[i + 1] - 0xDC00);
      ++i;
    }
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

// The first hidden message of the folder, in order, of the definitions'
// class. Found through the store's index of message classes, as it stands
// whoever wrote last: every save of an item with user properties asks, and
// reading each hidden message (forms, views, rules...) to compare its class
// made the lookup cost as much as the save. The index folds case; the class
// must match exactly, so each candidate is checked.
mapi::MessagePtr DefinitionsMessage(const mapi::Folder& folder) {
  const auto candidates = folder.FindByPropertyPositioned(
      mapi::tags::PR_MESSAGE_CLASS, mapi::PropValue::String(kUserFieldsClass), true);
  for (const auto& candidate : candidates) {
    auto m = folder.GetStore()->MessageById(candidate.second);
    if (m->GetString(mapi::tags::PR_MESSAGE_CLASS) == kUserFieldsClass) return m;
  }
  return nullptr;
}

std::vector<UserFieldDef> ReadDefinitions(const mapi::Folder& folder, mapi::MessagePtr* message = nullptr) {
  folderUserFieldReads.fetch_add(1, std::memory_order_relaxed);
  auto m = DefinitionsMessage(folder);
  if (message) *message = m;
  if (!m) return {};
  auto v = m->Get(mapi::tags::PR_USERFIELDS);
  if (!v || v->Type() != mapi::PT_BINARY) return {};
  return DecodeUserFields(v->Bin());
}

// The fields of folders' definitions as last read, each with the stamp of
// the folder's hidden messages then: answered again while the stamp is the
// same, that is until a hidden message of the folder is written, moved or
// deleted through its store object or another connection commits (the
// saves of its items, a new contact's each time, leave it as it is). Every save of an
// item with user properties asks for its folder's list, and reading the
// definitions message each time cost as much as the rest of the save. A
// list read inside a transaction may hold writes that are then undone: one
// read inside a unit of work is kept only for the rest of that unit, while
// no unit is undone (the store's unit serial), so a save that asks twice
// reads once, and once that unit has committed with no part of it undone
// after the read, the list is kept as one read outside any transaction;
// one read in any other transaction is not kept. Nor is a
// server store's, whose other sessions' commits are heard a little after
// they land. A store is told apart by its address while it lives.
class KeptDefinitions {
 public:
  const std::vector<UserFieldDef>* Find(const mapi::Store& store, mapi::ObjectId folder,
                                        const mapi::Store::ContentsStamp& stamp) {
    for (Entry& e : entries_) {
      if (e.store != &store || e.folder != folder || !(e.stamp == stamp) || e.alive.expired()) continue;
      if (e.inUnit && !(store.InUnitOfWork() && store.UnitSerial() == e.unitSerial)) {
        // Its unit committed with it as read: it is the file's now, as one
        // read outside any transaction (each new contact's save asks inside
        // a unit of its own).
        if (store.CommittedUnitSerial() != e.unitSerial) continue;
        e.inUnit = false;
      }
      return &e.fields;
    }
    return nullptr;
  }
  void Keep(const mapi::StorePtr& store, mapi::ObjectId folder, const mapi::Store::ContentsStamp& stamp,
            const std::vector<UserFieldDef>& fields) {
    if (store->IsServer()) return;
    const bool inUnit = store->Db().InTransaction();
    if (inUnit && !store->InUnitOfWork()) return;
    Entry* slot = nullptr;
    for (Entry& e : entries_) {
      if ((e.store == store.get() && e.folder == folder) || e.alive.expired()) {
        slot = &e;
        break;
      }
    }
    if (slot == nullptr) {
      // Few folders take items at a time: the oldest kept gives way.
      if (entries_.size() < kMost) {
        slot = &entries_.emplace_back();
      } else {
        slot = &entries_[next_];
        next_ = (next_ + 1) % kMost;
      }
    }
    slot->store = store.get();
    slot->alive = store;
    slot->folder = folder;
    slot->stamp = stamp;
    slot->inUnit = inUnit;
    slot->unitSerial = store->UnitSerial();
    slot->fields = fields;
  }

 private:
  static constexpr std::size_t kMost = 16;
  struct Entry {
    const mapi::Store* store = nullptr;
    std::weak_ptr<mapi::Store> alive;
    mapi::ObjectId folder = 0;
    mapi::Store::ContentsStamp stamp;
    // Read inside a unit of work: good only inside it, at that serial.
    bool inUnit = false;
    std::uint64_t unitSerial = 0;
    std::vector<UserFieldDef> fields;
  };
  std::vector<Entry> entries_;
  std::size_t next_ = 0;
};

KeptDefinitions& Kept() {
  thread_local KeptDefinitions kept;
  return kept;
}

// Whether the list holds the field as it is: every field of its name (any
// case) equal to it, and one at least.
bool HoldsAsItIs(const std::vector<UserFieldDef>& fields, const UserFieldDef& field) {
  bool found = false;
  for (const auto& f : fields) {
    if (!EqualsNoCase(f.name, field.name)) continue;
    if (!(f == field)) return false;
    found = true;
  }
  return found;
}

}  // namespace

mapi::Bytes EncodeUserFields(const std::vector<UserFieldDef>& fields) {
  mapi::Bytes b;
  // The count is the number of records that follow.
  Put32(b, static_cast<std::uint32_t>(fields.size()));
  for (const auto& f : fields) {
    std::string ansi = vb::Utf8ToAnsi(f.name);
    std::vector<std::uint16_t> wide = ToUtf16(f.name);
    Put32(b, static_cast<std::uint32_t>(f.type & 0xFF));
    Put16(b, static_cast<std::uint16_t>(ansi.size()));
    b.insert(b.end(), ansi.begin(), ansi.end());
    Put32(b, static_cast<std::uint32_t>(f.format));
    const auto& set = mapi::psets::PS_PUBLIC_STRINGS.bytes;
    b.insert(b.end(), set.begin(), set.end());
    b.insert(b.end(), 16, 0);
    Put16(b, static_cast<std::uint16_t>(wide.size()));
    for (auto u : wide) Put16(b, u);
  }
  return b;
}

std::vector<UserFieldDef> DecodeUserFields(const mapi::Bytes& value) {
  std::vector<UserFieldDef> out;
  std::size_t p = 0;
  std::uint32_t n = 0;
  if (!Get32(value, p, n)) return out;
  for (std::uint32_t i = 0; i < n; ++i) {
    std::uint32_t type = 0, format = 0;
    std::uint16_t len = 0, w = 0;
    if (!Get32(value, p, type) || !Get16(value, p, len) || p + len > value.size()) break;
    std::string ansi(value.begin() + static_cast<std::ptrdiff_t>(p), value.begin() + static_cast<std::ptrdiff_t>(p + len));
    p += len;
    std::size_t block = p;
    if (!Get32(value, p, format) || block + 38 > value.size()) break;
    p = block + 36;
    if (!Get16(value, p, w) || p + 2u * w > value.size()) break;
    std::vector<std::uint16_t> wide(w);
    for (auto& u : wide) Get16(value, p, u);
    UserFieldDef f;
    f.name = w ? FromUtf16(wide) : vb::AnsiToUtf8(ansi);
    f.type = static_cast<std::int32_t>(type & 0xFF);
    f.format = static_cast<std::int32_t>(format);
    out.push_back(std::move(f));
  }
  return out;
}

std::vector<UserFieldDef> FolderUserFields(const mapi::Folder& folder) {
  const mapi::StorePtr& store = folder.GetStore();
  // Taken before the read: a change during it moves the stamp again.
  const mapi::Store::ContentsStamp stamp = store->HiddenStamp(folder.Id());
  if (const auto* kept = Kept().Find(*store, folder.Id(), stamp)) return *kept;
  std::vector<UserFieldDef> fields = ReadDefinitions(folder);
  Kept().Keep(store, folder.Id(), stamp, fields);
  return fields;
}

void AddFolderUserField(mapi::Folder& folder, const UserFieldDef& field) {
  const mapi::StorePtr& store = folder.GetStore();
  const mapi::Store::ContentsStamp stamp = store->HiddenStamp(folder.Id());
  // A field the list holds as it is: nothing is written (every save of an
  // item with user properties asks for its fields).
  if (const auto* kept = Kept().Find(*store, folder.Id(), stamp); kept && HoldsAsItIs(*kept, field)) return;
  mapi::MessagePtr m;
  std::vector<UserFieldDef> fields = ReadDefinitions(folder, &m);
  Kept().Keep(store, folder.Id(), stamp, fields);
  if (!m) {
    m = folder.CreateMessage(true);
    m->Set(mapi::tags::PR_MESSAGE_CLASS, mapi::PropValue::String(kUserFieldsClass));
    m->Set(mapi::tags::PR_SUBJECT, mapi::PropValue::String(kUserFieldsClass));
  }
  if (HoldsAsItIs(fields, field)) return;
  bool replaced = false;
  for (auto& f : fields) {
    if (EqualsNoCase(f.name, field.name)) {
      f = field;
      replaced = true;
    }
  }
  if (!replaced) fields.push_back(field);
  m->Set(mapi::tags::PR_USERFIELDS, mapi::PropValue::Binary(EncodeUserFields(fields)));
  m->SaveChanges(true);
  folderUserFieldWrites.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t FolderUserFieldWrites() { return folderUserFieldWrites.load(std::memory_order_relaxed); }

std::uint64_t FolderUserFieldReads() { return folderUserFieldReads.load(std::memory_order_relaxed); }

}  // namespace qv::outlook
