#include "platform/cdo/addressentry.h"

#include "platform/cdo/cdo.h"
#include "platform/cdo/fields.h"
#include "platform/cdo/session.h"
#include "platform/mapi/text.h"

namespace qv::cdo {

const MemberTable& AddressEntry::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<AddressEntry>("Name", [](AddressEntry& e) { return Variant(e.entry_.name); });
    t.Property<AddressEntry>("Address", [](AddressEntry& e) { return Variant(e.entry_.address); });
    t.Property<AddressEntry>("Type", [](AddressEntry& e) { return Variant(e.entry_.type); });
    t.Property<AddressEntry>("ID", [](AddressEntry& e) { return Variant(mapi::ToHex(e.entry_.EntryId())); });
    t.Property<AddressEntry>("DisplayType",
                             [](AddressEntry& e) {
                               return Variant::Long(e.entry_.IsPersonalList() ? 5 : e.entry_.isList ? 1 : 0);
                             });
    t.IndexedProperty<AddressEntry>("Fields", [](AddressEntry& e, Args& a) {
      auto fields = std::make_shared<Fields>(mapi::ReadOnlyTarget(e.entry_.Props()));
      if (a.empty()) return Obj(fields);
      return Obj(fields->Item(a));
    });
    t.Property<AddressEntry>("Members", [](AddressEntry& e) -> Variant {
      if (!e.entry_.isList) return Variant::Nothing();
      return Obj(std::make_shared<AddressEntries>(e.session_, e.session_->Profile().ListMembers(e.entry_)));
    });
    t.Property<AddressEntry>("Manager", [](AddressEntry&) { return Variant::Nothing(); });
    t.Property<AddressEntry>("Class", [](AddressEntry&) { return Variant::Long(CdoAddressEntry); });
    t.Property<AddressEntry>("Session", [](AddressEntry& e) { return Obj(e.session_); });
    t.Default("Name");
    return t;
  }();
  return table;
}

std::vector<Variant> AddressEntries::Enumerate() {
  std::vector<Variant> out;
  for (const auto& e : entries_) out.emplace_back(std::make_shared<AddressEntry>(session_, e));
  return out;
}

ObjectPtr AddressEntries::Item(const Variant& key) {
  if (IsIndex(key)) {
    long i = key.ToLong();
    if (i < 1 || i > static_cast<long>(entries_.size())) NotFound("no address entry " + std::to_string(i));
    return std::make_shared<AddressEntry>(session_, entries_[static_cast<std::size_t>(i - 1)]);
  }
  for (const auto& e : entries_) {
    if (mapi::EqualsFolded(e.name, key.ToString())) return std::make_shared<AddressEntry>(session_, e);
  }
  NotFound("no address entry \"" + key.ToString() + "\"");
}

const MemberTable& AddressEntries::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<AddressEntries>("Count",
                               [](AddressEntries& e) { return Variant::Long(e.entries_.size()); });
    t.Method<AddressEntries>("Item", [](AddressEntries& e, Args& a) {
      ArgCount(a, 1, 1, "Item");
      return Obj(e.Item(a[0]));
    });
    t.Default("Item");
    return t;
  }();
  return table;
}

const MemberTable& AddressList::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<AddressList>("Name", [](AddressList& l) { return Variant(l.session_->Profile().Book().GlobalListName()); });
    t.Property<AddressList>("AddressEntries", [](AddressList& l) {
      return Obj(std::make_shared<AddressEntries>(l.session_, l.session_->Profile().Book().GlobalList()));
    });
    t.Property<AddressList>("Class", [](AddressList&) { return Variant::Long(CdoAddressList); });
    return t;
  }();
  return table;
}

std::vector<Variant> AddressLists::Enumerate() { return {Variant(std::make_shared<AddressList>(session_))}; }

const MemberTable& AddressLists::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<AddressLists>("Count", [](AddressLists&) { return Variant::Long(1); });
    t.Method<AddressLists>("Item", [](AddressLists& l, Args& a) -> Variant {
      ArgCount(a, 1, 1, "Item");
      auto list = l.Enumerate().front();
      if (IsIndex(a[0]) ? a[0].ToLong() == 1
                        : mapi::EqualsFolded(a[0].ToString(), l.session_->Profile().Book().GlobalListName())) {
        return list;
      }
      NotFound("no address list \"" + a[0].ToString() + "\"");
    });
    t.Default("Item");
    return t;
  }();
  return table;
}

}  // namespace qv::cdo
