#include "platform/outlook/userprops.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "platform/mapi/guid.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/item.h"
#include "platform/outlook/propconv.h"
#include "platform/outlook/userfields.h"

namespace qv::outlook {

namespace {

bool IsUserName(const mapi::NamedProp& np) {
  return np.set == mapi::psets::PS_PUBLIC_STRINGS && !np.IsId() && !EqualsNoCase(np.Text(), "Keywords");
}

[[noreturn]] void NotFound() { Fail(err::Exception, text::kNotFound); }

// A user property's name: not empty, no brackets (they would read as a
// field reference in a filter). One pass over the name.
void RequireValidName(const std::string& name) {
  const bool bracketed = std::any_of(name.begin(), name.end(), [](char c) { return c == '[' || c == ']'; });
  if (name.empty() || bracketed) Fail(err::InvalidArg, "The property name is not valid.");
}

struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

// The ids of user property names that one store object answers from memory
// for good (Store::KeepsNamedId): such an id never changes for that object,
// whoever adds names since, so it is answered here by the name as it was
// asked, without building the store's folded key of the name at every read
// and write of a value. Names the store does not keep yet (just added, in a
// transaction that may be undone, or missing) are asked of the store each
// time. The store is told apart by its address while it lives: an address
// whose store is gone is another store's.
class KeptUserIds {
 public:
  // The kept id of `name` in `store`, 0 when none is kept.
  std::uint16_t Find(const mapi::StorePtr& store, std::string_view name) {
    Entry& e = EntryOf(store);
    const auto found = e.ids.find(name);
    return found == e.ids.end() ? 0 : found->second;
  }
  void Keep(const mapi::StorePtr& store, std::string_view name, std::uint16_t id) {
    Entry& e = EntryOf(store);
    // Bounded: the names an add-in uses are a few hundred.
    if (e.ids.size() >= kMaxNames) e.ids.clear();
    e.ids.emplace(std::string(name), id);
  }

 private:
  static constexpr std::size_t kMaxNames = 4096;
  struct Entry {
    const mapi::Store* store = nullptr;
    std::weak_ptr<mapi::Store> alive;
    std::unordered_map<std::string, std::uint16_t, NameHash, std::equal_to<>> ids;
  };
  Entry& EntryOf(const mapi::StorePtr& store) {
    Entry* reuse = nullptr;
    for (Entry& e : entries_) {
      if (e.store == store.get() && !e.alive.expired()) return e;
      if (reuse == nullptr && (e.store == nullptr || e.alive.expired())) reuse = &e;
    }
    // Every place taken by a live store: the least recently made gives way.
    if (reuse == nullptr) {
      reuse = &entries_[next_];
      next_ = (next_ + 1) % entries_.size();
    }
    reuse->store = store.get();
    reuse->alive = store;
    reuse->ids.clear();
    return *reuse;
  }
  std::array<Entry, 4> entries_;
  std::size_t next_ = 0;
};

// A user property's name as the store keeps it (`asked` when it keeps none).
std::string StoredNameOf(const Item& item, mapi::PropTag tag, const std::string& asked) {
  auto np = item.Message()->GetStore()->NameFromTag(tag);
  return np && !np->IsId() ? np->Text() : asked;
}

// Stores a user property's new value: whether it changed (the item is then
// marked changed).
bool StoreValue(Item& item, mapi::PropTag tag, const Variant& v) {
  auto type = mapi::TypeOf(tag);
  auto stored = ToStored(FieldTypeOf(type), type, v);
  if (!stored) stored = mapi::PropValue::Systime(NoDate());
  auto old = item.Message()->Get(tag);
  if (old && *old == *stored) return false;
  item.Message()->Set(tag, *stored);
  item.MarkChanged();
  return true;
}

KeptUserIds& KeptIds() {
  thread_local KeptUserIds kept;
  return kept;
}

}  // namespace

mapi::PropType UserProperties::StoreTypeOf(std::int32_t olType) {
  switch (olType) {
    case olText:
    case olCombination:
    case olFormula:
      return mapi::PT_STRING8;
    case olNumber:
    case olPercent:
      return mapi::PT_DOUBLE;
    case olDateTime: return mapi::PT_SYSTIME;
    case olYesNo: return mapi::PT_BOOLEAN;
    case olDuration:
    case olInteger:
      return mapi::PT_LONG;
    case olKeywords: return mapi::PT_MV_STRING8;
    case olCurrency: return mapi::PT_CURRENCY;
    default: Raise(qv::err::InvalidCall, "UserProperties.Add");
  }
}

std::int32_t UserProperties::OlTypeOf(mapi::PropType t) {
  switch (t) {
    case mapi::PT_DOUBLE:
    case mapi::PT_R4:
      return olNumber;
    case mapi::PT_SYSTIME: return olDateTime;
    case mapi::PT_BOOLEAN: return olYesNo;
    case mapi::PT_LONG:
    case mapi::PT_I2:
      return olInteger;
    case mapi::PT_CURRENCY: return olCurrency;
    case mapi::PT_MV_STRING8:
    case mapi::PT_MV_UNICODE:
      return olKeywords;
    default: return olText;
  }
}

mapi::PropTag UserProperties::TagOf(const ItemObj& item, const std::string& name) {
  // The name's id from the store's map (names compare without regard to
  // case there too), then the item's property of that id: two look-ups
  // whatever the number of properties, so that an item with many costs
  // each access no more than one with few.
  if (name.empty() || EqualsNoCase(name, "Keywords")) return 0;
  const auto& m = *item.Message();
  const mapi::StorePtr& store = m.GetStore();
  KeptUserIds& kept = KeptIds();
  if (const std::uint16_t id = kept.Find(store, name)) return m.StoredTag(id);
  const mapi::NamedProp np = mapi::NamedProp::Name(mapi::psets::PS_PUBLIC_STRINGS, name);
  const mapi::PropTag mapped = store->TagFromName(np, mapi::PT_UNSPECIFIED, false);
  if (mapped == 0) return 0;
  if (store->KeepsNamedId(np)) kept.Keep(store, name, mapi::IdOf(mapped));
  return m.StoredTag(mapi::IdOf(mapped));
}

std::shared_ptr<Item> UserProperties::Owner() const {
  auto i = item_.lock();
  if (!i) Fail(err::Exception, text::kOperationFailed);
  i->RequireLive();
  return i;
}

std::vector<std::string> UserProperties::Names() const {
  auto item = Owner();
  const auto& m = *item->Message();
  const auto& store = m.GetStore();
  std::vector<std::string> out;
  for (auto tag : m.PropTags()) {
    if (!mapi::IsNamedId(mapi::IdOf(tag))) continue;
    auto np = store->NameFromTag(tag);
    if (np && IsUserName(*np)) out.push_back(np->Text());
  }
  return out;
}

std::shared_ptr<UserProperty> UserProperties::Find(const std::string& name) const {
  auto item = Owner();
  const mapi::PropTag tag = TagOf(*item, name);
  if (tag == 0) return nullptr;
  return std::make_shared<UserProperty>(item, StoredNameOf(*item, tag, name));
}

std::shared_ptr<UserProperty> UserProperties::Item(const Variant& indexOrName) const {
  Variant key = indexOrName.Value();
  if (key.IsString()) {
    auto p = Find(key.AsString());
    if (!p) NotFound();
    return p;
  }
  long i = key.ToLong();
  auto names = Names();
  if (i < 1 || i > static_cast<long>(names.size())) Fail(err::Exception, text::kArrayIndex);
  return std::make_shared<UserProperty>(Owner(), names[static_cast<std::size_t>(i - 1)]);
}

mapi::PropTag UserProperties::MakeNew(ItemObj& item, const std::string& name, mapi::PropType storeType) {
  auto& m = *item.Message();
  const mapi::PropTag tag =
      mapi::WithType(m.NamedTag(mapi::NamedProp::Name(mapi::psets::PS_PUBLIC_STRINGS, name), storeType, true), storeType);
  mapi::PropValue initial;
  switch (storeType) {
    case mapi::PT_STRING8: initial = mapi::PropValue::String(""); break;
    case mapi::PT_DOUBLE: initial = mapi::PropValue::Double(0); break;
    case mapi::PT_SYSTIME: initial = mapi::PropValue::Systime(NoDate()); break;
    case mapi::PT_BOOLEAN: initial = mapi::PropValue::Boolean(false); break;
    case mapi::PT_LONG: initial = mapi::PropValue::Long(0); break;
    case mapi::PT_CURRENCY: initial = mapi::PropValue::Currency(0); break;
    default: initial = mapi::PropValue::MultiString({}); break;
  }
  m.Set(tag, std::move(initial));
  item.MarkChanged();
  return tag;
}

mapi::PropTag UserProperties::TagOfOrAdded(ItemObj& item, const std::string& name, std::int32_t type) {
  item.RequireLive();
  if (const mapi::PropTag tag = TagOf(item, name)) return tag;
  // Checked as Add checks them, before anything is made.
  RequireValidName(name);
  const mapi::PropType storeType = StoreTypeOf(type);
  const mapi::PropTag made = MakeNew(item, name, storeType);
  // The tag as a look-up by the name answers it from now on ("Keywords"
  // names the categories, never a user property).
  return EqualsNoCase(name, "Keywords") ? 0 : item.Message()->StoredTag(mapi::IdOf(made));
}

std::shared_ptr<UserProperty> UserProperties::Add(const std::string& name, std::int32_t type, bool addToFolderFields,
                                                  std::int32_t format) {
  auto item = Owner();
  RequireValidName(name);
  mapi::PropType storeType = StoreTypeOf(type);
  if (auto existing = TagOf(*item, name)) {
    if (mapi::Canonical(mapi::WithType(existing, storeType)) != mapi::Canonical(existing)) {
      Fail(err::Fail, "A property named \"" + name + "\" already exists with another type.");
    }
    // An item of a custom form already carries the form's fields; asked for
    // the folder's list, the field still goes there.
    if (addToFolderFields) {
      if (auto folder = item->ParentFolder()) AddFolderUserField(*folder, UserFieldDef{name, type, format});
    }
    return Find(name);
  }
  MakeNew(*item, name, storeType);
  if (addToFolderFields) {
    if (auto folder = item->ParentFolder()) AddFolderUserField(*folder, UserFieldDef{name, type, format});
  }
  auto p = std::make_shared<UserProperty>(item, name);
  return p;
}

void UserProperties::Remove(long index) {
  auto item = Owner();
  auto names = Names();
  if (index < 1 || index > static_cast<long>(names.size())) Fail(err::Exception, text::kArrayIndex);
  UserProperty(item, names[static_cast<std::size_t>(index - 1)]).Delete();
}

std::vector<Variant> UserProperties::Enumerate() {
  auto item = Owner();
  std::vector<Variant> out;
  for (const auto& n : Names()) out.emplace_back(std::make_shared<UserProperty>(item, n));
  return out;
}

const MemberTable& UserProperties::Members() const {
  static const MemberTable t = [] {
    MemberTable m;
    m.Property<UserProperties>("Count", [](UserProperties& u) { return Variant::Long(u.Count()); });
    m.Property<UserProperties>("Class", [](UserProperties&) { return Variant::Long(olUserProperties); });
    m.Method<UserProperties>("Item", [](UserProperties& u, Args& a) {
      ArgCount(a, 1, 1, "Item");
      return Variant(u.Item(a[0]));
    });
    m.Method<UserProperties>("Find", [](UserProperties& u, Args& a) {
      ArgCount(a, 1, 2, "Find");
      auto p = u.Find(a[0].ToString());
      return p ? Variant(p) : Variant::Nothing();
    });
    m.Method<UserProperties>("Add", [](UserProperties& u, Args& a) {
      ArgCount(a, 2, 4, "Add");
      Variant add = Arg(a, 2, true);
      Variant fmt = Arg(a, 3, std::int32_t{0});
      return Variant(u.Add(a[0].ToString(), a[1].ToLong(), add.IsMissing() ? true : add.ToBool(),
                           fmt.IsMissing() ? 0 : fmt.ToLong()));
    });
    m.Method<UserProperties>("Remove", [](UserProperties& u, Args& a) {
      ArgCount(a, 1, 1, "Remove");
      u.Remove(a[0].ToLong());
      return Variant();
    });
    m.Default("Item");
    return m;
  }();
  return t;
}

// ----- UserProperty ----------------------------------------------------------

UserProperty::UserProperty(std::weak_ptr<Item> item, std::string name) : item_(std::move(item)), name_(std::move(name)) {}

std::shared_ptr<Item> UserProperty::Owner() const {
  auto i = item_.lock();
  if (!i) Fail(err::Exception, text::kOperationFailed);
  i->RequireLive();
  return i;
}

std::int32_t UserProperty::Type() const {
  auto item = Owner();
  auto tag = UserProperties::TagOf(*item, name_);
  if (tag == 0) Fail(err::Exception, text::kNotFound);
  return UserProperties::OlTypeOf(mapi::TypeOf(tag));
}

std::optional<Variant> UserProperties::ValueOf(const ItemObj& item, const std::string& name) {
  item.RequireLive();
  const mapi::PropTag tag = TagOf(item, name);
  if (tag == 0) return std::nullopt;
  return ValueAt(item, tag);
}

Variant UserProperties::ValueAt(const ItemObj& item, mapi::PropTag tag) {
  return ReadField(FieldTypeOf(mapi::TypeOf(tag)), item.Message()->Get(tag));
}

void UserProperties::WriteValueAt(ItemObj& item, mapi::PropTag tag, const std::string& name, const Variant& v) {
  if (StoreValue(item, tag, v)) item.RaiseCustomPropertyChange(StoredNameOf(item, tag, name));
}

Variant UserProperty::Value() const {
  auto value = UserProperties::ValueOf(*Owner(), name_);
  if (!value) Fail(err::Exception, text::kNotFound);
  return *std::move(value);
}

void UserProperty::SetValue(const Variant& v) {
  auto item = Owner();
  auto tag = UserProperties::TagOf(*item, name_);
  if (tag == 0) Fail(err::Exception, text::kNotFound);
  if (StoreValue(*item, tag, v)) item->RaiseCustomPropertyChange(name_);
}

void UserProperty::Delete() {
  auto item = Owner();
  auto tag = UserProperties::TagOf(*item, name_);
  if (tag == 0) Fail(err::Exception, text::kNotFound);
  item->Message()->DeleteProp(tag);
  item->MarkChanged();
}

const MemberTable& UserProperty::Members() const {
  static const MemberTable t = [] {
    MemberTable m;
    m.Property<UserProperty>("Name", [](UserProperty& p) { return Variant(p.Name()); });
    m.Property<UserProperty>("Type", [](UserProperty& p) { return Variant(p.Type()); });
    m.Property<UserProperty>("Value", [](UserProperty& p) { return p.Value(); },
                             [](UserProperty& p, const Variant& v) { p.SetValue(v); });
    m.Property<UserProperty>("Class", [](UserProperty&) { return Variant::Long(olUserProperty); });
    m.Property<UserProperty>("Formula", [](UserProperty& p) { return Variant(p.formula_); },
                             [](UserProperty& p, const Variant& v) { p.formula_ = v.Text(); });
    m.Property<UserProperty>("ValidationFormula", [](UserProperty& p) { return Variant(p.validationFormula_); },
                             [](UserProperty& p, const Variant& v) { p.validationFormula_ = v.Text(); });
    m.Property<UserProperty>("ValidationText", [](UserProperty& p) { return Variant(p.validationText_); },
                             [](UserProperty& p, const Variant& v) { p.validationText_ = v.Text(); });
    m.Method<UserProperty>("Delete", [](UserProperty& p, Args& a) {
      ArgCount(a, 0, 0, "Delete");
      p.Delete();
      return Variant();
    });
    m.Default("Value");
    return m;
  }();
  return t;
}

}  // namespace qv::outlook
