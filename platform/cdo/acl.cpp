#include "platform/cdo/acl.h"

#include "platform/automation/progid.h"
#include "platform/cdo/common.h"
#include "platform/mapi/errors.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/source.h"
#include "platform/mapi/text.h"

namespace qv::cdo {

ACE::ACE(const mapi::AclEntry& entry) : rights_(entry.rights), name_(entry.memberName) {
  if (!entry.memberEntryId.empty()) {
    id_ = mapi::ToHex(entry.memberEntryId);
  } else {
    id_ = entry.memberId == mapi::kAclAnonymousMember ? kAceAnonymousId : kAceDefaultId;
  }
}

mapi::AclEntry ACE::Entry() const {
  mapi::AclEntry e;
  e.rights = rights_;
  e.memberName = name_;
  if (mapi::EqualsFolded(id_, kAceDefaultId)) {
    e.memberId = mapi::kAclDefaultMember;
  } else if (mapi::EqualsFolded(id_, kAceAnonymousId)) {
    e.memberId = mapi::kAclAnonymousMember;
  } else {
    e.memberEntryId = mapi::FromHexId(id_);
    if (e.memberEntryId.empty()) mapi::Fail(mapi::err::INVALID_ENTRYID, "an access entry names no member");
  }
  return e;
}

const MemberTable& ACE::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<ACE>(
        "ID", [](ACE& e) { return Variant(e.id_); }, [](ACE& e, const Variant& v) { e.id_ = v.ToString(); });
    t.Property<ACE>(
        "Rights", [](ACE& e) { return Variant::Long(e.rights_); },
        [](ACE& e, const Variant& v) { e.rights_ = v.ToLong(); });
    t.Default("ID");
    return t;
  }();
  return table;
}

void ACLObject::Bind(const Variant& cdoItem) {
  mapi::FolderPtr folder = cdoItem.IsObject() ? mapi::FolderOf(cdoItem) : nullptr;
  if (!folder) mapi::Fail(mapi::err::INVALID_PARAMETER, "CDOItem takes a CDO Folder");
  entries_ = Load(*folder);
  folder_ = std::move(folder);
}

std::vector<std::shared_ptr<ACE>> ACLObject::Load(const mapi::Folder& folder) {
  std::vector<std::shared_ptr<ACE>> entries;
  for (const mapi::AclEntry& e : mapi::ReadAcl(folder)) entries.push_back(std::make_shared<ACE>(e));
  return entries;
}

std::vector<std::shared_ptr<ACE>>& ACLObject::Entries() {
  if (!folder_) mapi::Fail(mapi::err::NOT_INITIALIZED, "the ACLObject is bound to no folder (CDOItem)");
  return entries_;
}

void ACLObject::Update() {
  std::vector<mapi::AclEntry> list;
  for (const auto& ace : Entries()) list.push_back(ace->Entry());
  mapi::WriteAcl(*folder_, std::move(list));
  entries_ = Load(*folder_);
}

const MemberTable& ACLObject::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.ObjectProperty<ACLObject>("CDOItem", nullptr, [](ACLObject& o, const Variant& v) { o.Bind(v); });
    t.Property<ACLObject>("ACEs", [](ACLObject& o) {
      o.Entries();
      return Obj(std::make_shared<ACEs>(o.Self<ACLObject>()));
    });
    t.Method<ACLObject>("Update", [](ACLObject& o, Args& a) {
      ArgCount(a, 0, 0, "Update");
      o.Update();
      return Variant();
    });
    return t;
  }();
  return table;
}

std::vector<Variant> ACEs::Enumerate() {
  std::vector<Variant> out;
  for (const auto& e : owner_->Entries()) out.emplace_back(ObjectPtr(e));
  return out;
}

std::shared_ptr<ACE> ACEs::Item(const Variant& key) {
  auto& entries = owner_->Entries();
  if (IsIndex(key)) {
    const long i = key.ToLong();
    if (i < 1 || i > static_cast<long>(entries.size())) NotFound("no access entry " + std::to_string(i));
    return entries[static_cast<std::size_t>(i - 1)];
  }
  const std::string id = key.ToString();
  for (const auto& e : entries) {
    if (mapi::EqualsFolded(e->Id(), id)) return e;
  }
  NotFound("no access entry \"" + id + "\"");
}

void ACEs::Add(const Variant& ace) {
  ObjectPtr o = ace.ToObject();
  auto given = std::dynamic_pointer_cast<ACE>(o);
  if (!given) mapi::Fail(mapi::err::INVALID_PARAMETER, "ACEs.Add takes an ACE");
  given->Entry();  // an ID that names no member is refused here
  auto& entries = owner_->Entries();
  for (auto& e : entries) {
    if (mapi::EqualsFolded(e->Id(), given->Id())) {
      e = given;
      return;
    }
  }
  entries.push_back(given);
}

void ACEs::Delete(const Variant& key) {
  std::shared_ptr<ACE> found = Item(key);
  auto& entries = owner_->Entries();
  std::erase(entries, found);
}

const MemberTable& ACEs::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<ACEs>("Count", [](ACEs& c) { return Variant::Long(static_cast<std::int32_t>(c.owner_->Entries().size())); });
    t.Method<ACEs>("Item", [](ACEs& c, Args& a) {
      ArgCount(a, 1, 1, "Item");
      return Obj(c.Item(a[0]));
    });
    t.Method<ACEs>("Add", [](ACEs& c, Args& a) {
      ArgCount(a, 1, 1, "Add");
      c.Add(a[0]);
      return Variant();
    });
    t.Method<ACEs>("Delete", [](ACEs& c, Args& a) {
      ArgCount(a, 1, 1, "Delete");
      c.Delete(a[0]);
      return Variant();
    });
    t.Default("Item");
    return t;
  }();
  return table;
}

void RegisterAclProgIds() {
  ProgIdRegistry::Instance().Register("MSExchange.ACLObject", [] { return std::make_shared<ACLObject>(); });
  ProgIdRegistry::Instance().Register("MSExchange.ACE", [] { return std::make_shared<ACE>(); });
}

}  // namespace qv::cdo
