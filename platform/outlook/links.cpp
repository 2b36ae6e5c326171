#include "platform/outlook/links.h"

#include "platform/automation/vbruntime.h"
#include "platform/mapi/guid.h"
#include "platform/mapi/message.h"
#include "platform/mapi/profile.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/item.h"

namespace qv::outlook {

namespace {

mapi::NamedProp Np(std::uint32_t lid) { return mapi::NamedProp::Id(mapi::psets::PSETID_Common, lid); }
constexpr std::uint32_t kEntries = 0x8585, kSearchKeys = 0x8584, kNames = 0x8586;

std::vector<mapi::Bytes> BinList(mapi::Message& m, std::uint32_t lid) {
  std::vector<mapi::Bytes> out;
  auto tag = m.NamedTag(Np(lid), mapi::PT_MV_BINARY, false);
  if (!tag) return out;
  auto v = m.Get(tag);
  if (!v || !v->IsMulti()) return out;
  for (const auto& e : v->Values()) out.push_back(e.Bin());
  return out;
}

}  // namespace

Variant Link::LinkedItem() const {
  auto owner = owner_.lock();
  if (!owner) return Variant::Nothing();
  try {
    auto m = owner->S().Profile().OpenMessage(entry_.entryId);
    return Variant(owner->S().WrapMessage(m));
  } catch (const AutomationError&) {
    return Variant::Nothing();
  }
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
  std::vector<std::string> ids;
  for (const auto& entry : client->Entries()) ids.push_back(mapi::ToHex(entry.entryId));
  return ids;
}

std::vector<LinkEntry> Links::Entries() const {
  auto item = Owner();
  auto& m = *item->Message();
  auto ids = BinList(m, kEntries);
  auto keys = BinList(m, kSearchKeys);
  std::vector<std::string> names;
  if (auto tag = m.NamedTag(Np(kNames), mapi::PT_STRING8, false)) {
    if (auto v = m.Get(tag); v && v->Type() == mapi::PT_STRING8) names = vb::Split(v->Str(), "; ");
  }
  std::vector<LinkEntry> out;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    LinkEntry e;
    e.entryId = ids[i];
    if (i < keys.size()) e.searchKey = keys[i];
    if (i < names.size()) e.name = names[i];
    out.push_back(std::move(e));
  }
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
  auto idTag = m.NamedTag(Np(kEntries), mapi::PT_MV_BINARY, true);
  auto keyTag = m.NamedTag(Np(kSearchKeys), mapi::PT_MV_BINARY, true);
  auto nameTag = m.NamedTag(Np(kNames), mapi::PT_STRING8, true);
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
  auto entries = Entries();
  if (index < 1 || index > static_cast<long>(entries.size())) Fail(err::Exception, text::kArrayIndex);
  return std::make_shared<Link>(Owner(), entries[static_cast<std::size_t>(index - 1)]);
}

std::shared_ptr<Link> Links::Add(const Variant& v) {
  auto target = AsItem(v);
  if (!target) Raise(qv::err::TypeMismatch, "Links.Add");
  if (target->Kind() != ItemKind::Contact && target->Kind() != ItemKind::DistList)
    Fail(err::Exception, "Only contacts and distribution lists can be linked.");
  if (target->IsNew()) Fail(err::Exception, "The item must be saved before it can be linked.");
  auto entries = Entries();
  LinkEntry e;
  e.entryId = target->Message()->EntryId();
  e.searchKey = target->Message()->SearchKey();
  e.name = target->DisplayText();
  for (const auto& existing : entries) {
    if (existing.entryId == e.entryId) return std::make_shared<Link>(Owner(), existing);
  }
  entries.push_back(e);
  Write(entries);
  return std::make_shared<Link>(Owner(), e);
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
