#include "platform/outlook/links.h"

#include <algorithm>

#include "platform/automation/vbruntime.h"
#include "platform/mapi/guid.h"
#include "platform/mapi/message.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/store.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/item.h"

namespace qv::outlook {

namespace {

mapi::NamedProp Np(std::uint32_t lid) { return mapi::NamedProp::Id(mapi::psets::PSETID_Common, lid); }
constexpr std::uint32_t kEntries = 0x8585, kSearchKeys = 0x8584, kNames = 0x8586;

// The item's stored lists, read in place: a collection of many links is
// read for every Count and Item, and copying its lists each time cost more
// than the reading.
struct StoredLists {
  const std::vector<mapi::PropValue>* ids = nullptr;
  const std::vector<mapi::PropValue>* keys = nullptr;
  const std::string* names = nullptr;
  std::size_t Count() const { return ids ? ids->size() : 0; }
};

// The three lists' ids, kept by store object once the store keeps them for
// good (KeepsNamedId): a collection of many links is read for every Count
// and Item, a mail's links some three hundred times as they are made, and
// the store's own lookup makes the name's text key at every ask. A store
// object that is gone drops out.
struct KeptListIds {
  std::weak_ptr<mapi::Store> store;
  std::uint16_t entries = 0;
  std::uint16_t keys = 0;
  std::uint16_t names = 0;
};

mapi::PropTag ListTag(mapi::Message& m, std::uint32_t lid, mapi::PropType type, bool create) {
  const mapi::StorePtr& store = m.GetStore();
  if (!store) return m.NamedTag(Np(lid), type, create);
  thread_local std::vector<KeptListIds> kept;
  std::erase_if(kept, [](const KeptListIds& k) { return k.store.expired(); });
  auto mine = std::find_if(kept.begin(), kept.end(), [&](const KeptListIds& k) {
    return !k.store.owner_before(store) && !store.owner_before(k.store);
  });
  if (mine == kept.end()) mine = kept.insert(kept.end(), KeptListIds{store});
  std::uint16_t& id = lid == kEntries ? mine->entries : lid == kSearchKeys ? mine->keys : mine->names;
  if (id != 0) return mapi::MakeTag(id, type);
  const mapi::PropTag tag = m.NamedTag(Np(lid), type, create);
  if (tag && store->KeepsNamedId(Np(lid))) id = mapi::IdOf(tag);
  return tag;
}

const std::vector<mapi::PropValue>* StoredBinList(mapi::Message& m, std::uint32_t lid) {
  auto tag = ListTag(m, lid, mapi::PT_MV_BINARY, false);
  if (!tag) return nullptr;
  const mapi::PropValue* v = m.Peek(tag);
  if (!v || !v->IsMulti()) return nullptr;
  return &v->Values();
}

StoredLists ReadStored(mapi::Message& m, bool withNames) {
  StoredLists lists;
  lists.ids = StoredBinList(m, kEntries);
  if (!lists.ids || lists.ids->empty() || !withNames) return lists;
  lists.keys = StoredBinList(m, kSearchKeys);
  if (auto tag = ListTag(m, kNames, mapi::PT_STRING8, false)) {
    if (const mapi::PropValue* v = m.Peek(tag); v && v->Type() == mapi::PT_STRING8) lists.names = &v->Str();
  }
  return lists;
}

LinkEntry EntryAt(const StoredLists& lists, std::size_t i, std::string name) {
  LinkEntry e;
  e.entryId = (*lists.ids)[i].Bin();
  if (lists.keys && i < lists.keys->size()) e.searchKey = (*lists.keys)[i].Bin();
  e.name = std::move(name);
  return e;
}

std::vector<std::string> NamesOf(const StoredLists& lists) {
  return lists.names ? vb::Split(*lists.names, "; ") : std::vector<std::string>();
}

// NamesOf's name at `i` (empty past the last), without splitting off every
// other: a collection of many links is asked for its links one at a time.
std::string NameAt(const StoredLists& lists, std::size_t i) {
  if (!lists.names) return {};
  const std::string_view all = *lists.names;
  std::size_t from = 0;
  for (std::size_t k = 0; k < i; ++k) {
    const std::size_t at = all.find("; ", from);
    if (at == std::string_view::npos) return {};
    from = at + 2;
  }
  return std::string(all.substr(from, all.find("; ", from) - from));
}

bool AppendStored(mapi::Message& m, const StoredLists& lists, const LinkEntry& e) {
  // The stored lists grow by the one entry, as writing every entry again
  // would store them: only while they agree entry for entry, and the names
  // start with a name (writing them again drops leading empty names).
  const std::size_t n = lists.Count();
  if (n == 0 || !lists.keys || lists.keys->size() != n || !lists.names || lists.names->empty() ||
      lists.names->starts_with("; ")) {
    return false;
  }
  std::size_t separators = 0;
  for (std::size_t at = lists.names->find("; "); at != std::string::npos; at = lists.names->find("; ", at + 2)) {
    ++separators;
  }
  if (separators + 1 != n) return false;
  // The lists grow in place: copying every entry to add one made a mail's
  // first links copy their entries some three hundred times each. Both are
  // made sure of before either grows, so the lists never part: a list not
  // held as stored leaves the whole write to the caller.
  const mapi::PropTag idsTag = ListTag(m, kEntries, mapi::PT_MV_BINARY, false);
  const mapi::PropTag keysTag = ListTag(m, kSearchKeys, mapi::PT_MV_BINARY, false);
  const auto heldAsList = [&m](mapi::PropTag tag) {
    const mapi::PropValue* held = tag ? m.Peek(tag) : nullptr;
    return held && held->Type() == mapi::PT_MV_BINARY;
  };
  if (!heldAsList(idsTag) || !heldAsList(keysTag)) return false;
  std::string names = *lists.names + "; " + e.name;
  m.Append(idsTag, mapi::PropValue::Binary(e.entryId));
  m.Append(keysTag, mapi::PropValue::Binary(e.searchKey));
  m.Set(ListTag(m, kNames, mapi::PT_STRING8, true), mapi::PropValue::String(std::move(names)));
  return true;
}

// The item a link's stored id names, Nothing when it cannot be opened.
Variant OpenLinked(Item& owner, const mapi::Bytes& entryId) {
  try {
    return Variant(owner.S().OpenItem(entryId));
  } catch (const AutomationError&) {
    return Variant::Nothing();
  }
}

}  // namespace

Variant Link::LinkedItem() const {
  auto owner = owner_.lock();
  if (!owner) return Variant::Nothing();
  return OpenLinked(*owner, entry_.entryId);
}

const MemberTable& Link::Members() const {
  static const MemberTable t = [] {
    MemberTable m;
    m.Property<Link>("Name", [](Link& l) { return Variant(l.Entry().name); });
    m.ObjectProperty<Link>("Item", [](Link& l) { return l.LinkedItem(); });
    m.Property<Link>("Type", [](Link&) { return Variant::Long(olContact); });
    m.Property<Link>("Class", [](Link&) { return Variant::Long(olLink); });
    m.Default("Name");
    return m;
  }();
  return t;
}

std::shared_ptr<Item> Links::Owner() const {
  auto i = item_.lock();
  if (!i) Fail(err::Exception, text::kOperationFailed);
  i->RequireLive();
  return i;
}

std::optional<std::vector<std::string>> Links::StoredIdsOf(const Variant& links) {
  if (!links.HoldsObject()) return std::nullopt;
  const auto* client = dynamic_cast<const Links*>(links.AsObject().get());
  if (!client) return std::nullopt;
  auto item = client->Owner();
  const StoredLists lists = ReadStored(*item->Message(), false);
  std::vector<std::string> ids;
  ids.reserve(lists.Count());
  for (std::size_t i = 0; i < lists.Count(); ++i) ids.push_back(mapi::ToHex((*lists.ids)[i].Bin()));
  return ids;
}

std::optional<Links::StoredIdMatches> Links::StoredIdMatchesOf(const Variant& links, std::string_view id) {
  if (!links.HoldsObject()) return std::nullopt;
  const auto* client = dynamic_cast<const Links*>(links.AsObject().get());
  if (!client) return std::nullopt;
  auto item = client->Owner();
  const StoredLists lists = ReadStored(*item->Message(), false);
  StoredIdMatches matches;
  matches.count = lists.Count();
  // A stored id's text is ToHex of its bytes, so only a text ToHex writes
  // names any: the bytes of such a text are compared, and no other text
  // matches at all.
  mapi::Bytes wanted;
  if (!mapi::TryFromHex(id, wanted) || mapi::ToHex(wanted) != id) return matches;
  for (std::size_t i = 0; i < lists.Count(); ++i) {
    if ((*lists.ids)[i].Bin() == wanted) matches.positions.push_back(i);
  }
  return matches;
}

std::optional<Variant> Links::LinkedItemAt(const Variant& links, std::size_t position) {
  if (!links.HoldsObject()) return std::nullopt;
  const auto* client = dynamic_cast<const Links*>(links.AsObject().get());
  if (!client) return std::nullopt;
  auto item = client->Owner();
  const StoredLists lists = ReadStored(*item->Message(), false);
  if (position >= lists.Count()) return Variant::Nothing();
  return OpenLinked(*item, (*lists.ids)[position].Bin());
}

long Links::Count() const { return static_cast<long>(ReadStored(*Owner()->Message(), false).Count()); }

std::vector<LinkEntry> Links::Entries() const {
  auto item = Owner();
  const StoredLists lists = ReadStored(*item->Message(), true);
  const std::vector<std::string> names = NamesOf(lists);
  std::vector<LinkEntry> out;
  out.reserve(lists.Count());
  for (std::size_t i = 0; i < lists.Count(); ++i) out.push_back(EntryAt(lists, i, i < names.size() ? names[i] : ""));
  return out;
}

void Links::Write(const std::vector<LinkEntry>& entries) {
  auto item = Owner();
  auto& m = *item->Message();
  std::vector<mapi::PropValue> ids, keys;
  std::string names;
  for (const auto& e : entries) {
    ids.push_back(mapi::PropValue::Binary(e.entryId));
    keys.push_back(mapi::PropValue::Binary(e.searchKey));
    if (!names.empty()) names += "; ";
    names += e.name;
  }
  auto idTag = ListTag(m, kEntries, mapi::PT_MV_BINARY, true);
  auto keyTag = ListTag(m, kSearchKeys, mapi::PT_MV_BINARY, true);
  auto nameTag = ListTag(m, kNames, mapi::PT_STRING8, true);
  if (entries.empty()) {
    m.DeleteProp(idTag);
    m.DeleteProp(keyTag);
    m.DeleteProp(nameTag);
  } else {
    m.Set(idTag, mapi::PropValue::Multi(mapi::PT_BINARY, ids));
    m.Set(keyTag, mapi::PropValue::Multi(mapi::PT_BINARY, keys));
    m.Set(nameTag, mapi::PropValue::String(names));
  }
  item->MarkChanged();
  item->RaisePropertyChange("Links");
}

std::shared_ptr<Link> Links::Item(long index) const {
  auto item = Owner();
  const StoredLists lists = ReadStored(*item->Message(), true);
  if (index < 1 || index > static_cast<long>(lists.Count())) Fail(err::Exception, text::kArrayIndex);
  const auto at = static_cast<std::size_t>(index - 1);
  return std::make_shared<Link>(item, EntryAt(lists, at, NameAt(lists, at)));
}

std::shared_ptr<Link> Links::Add(const Variant& v) {
  auto target = AsItem(v);
  if (!target) Raise(qv::err::TypeMismatch, "Links.Add");
  if (target->Kind() != ItemKind::Contact && target->Kind() != ItemKind::DistList)
    Fail(err::Exception, "Only contacts and distribution lists can be linked.");
  if (target->IsNew()) Fail(err::Exception, "The item must be saved before it can be linked.");
  LinkEntry e;
  e.entryId = target->Message()->EntryId();
  e.searchKey = target->Message()->SearchKey();
  e.name = target->DisplayText();
  auto item = Owner();
  auto& m = *item->Message();
  const StoredLists lists = ReadStored(m, true);
  for (std::size_t i = 0; i < lists.Count(); ++i) {
    if ((*lists.ids)[i].Bin() == e.entryId) return std::make_shared<Link>(item, EntryAt(lists, i, NameAt(lists, i)));
  }
  if (!AppendStored(m, lists, e)) {
    auto entries = Entries();
    entries.push_back(e);
    Write(entries);
    return std::make_shared<Link>(item, e);
  }
  item->MarkChanged();
  item->RaisePropertyChange("Links");
  // The entry is the link's own now: moved, not copied (a mail's links are
  // added some twenty at a time).
  return std::make_shared<Link>(item, std::move(e));
}


void Links::Remove(long index) {
  auto entries = Entries();
  if (index < 1 || index > static_cast<long>(entries.size())) Fail(err::Exception, text::kArrayIndex);
  entries.erase(entries.begin() + (index - 1));
  Write(entries);
}

std::vector<Variant> Links::Enumerate() {
  auto item = Owner();
  std::vector<Variant> out;
  for (auto& e : Entries()) out.emplace_back(std::make_shared<Link>(item, e));
  return out;
}

const MemberTable& Links::Members() const {
  static const MemberTable t = [] {
    MemberTable m;
    m.Property<Links>("Count", [](Links& l) { return Variant::Long(l.Count()); });
    m.Property<Links>("Class", [](Links&) { return Variant::Long(olLinks); });
    m.Method<Links>("Item", [](Links& l, Args& a) {
      ArgCount(a, 1, 1, "Item");
      return Variant(l.Item(a[0].ToLong()));
    });
    m.Method<Links>("Add", [](Links& l, Args& a) {
      ArgCount(a, 1, 1, "Add");
      return Variant(l.Add(a[0]));
    });
    m.Method<Links>("Remove", [](Links& l, Args& a) {
      ArgCount(a, 1, 1, "Remove");
      l.Remove(a[0].ToLong());
      return Variant();
    });
    m.Default("Item");
    return m;
  }();
  return t;
}

}  // namespace qv::outlook
