#pragma once
// The members every message-like object of the library shares.
#include "platform/mapi/errors.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/guid.h"
#include "platform/mapi/store.h"
#include "platform/redemption/messageitem.h"
#include "platform/redemption/values.h"

namespace qv::redemption {

// A contact's e-mail and file-as fields: named properties of PSETID_Address.
struct NamedField {
  const char* name;
  std::uint32_t lid;
  mapi::PropType type;
};
inline const NamedField kContactFields[] = {
    {"Email1DisplayName", 0x8080, mapi::PT_STRING8}, {"Email1AddressType", 0x8082, mapi::PT_STRING8},
    {"Email1Address", 0x8083, mapi::PT_STRING8},     {"Email1EntryID", 0x8085, mapi::PT_BINARY},
    {"Email2DisplayName", 0x8090, mapi::PT_STRING8}, {"Email2AddressType", 0x8092, mapi::PT_STRING8},
    {"Email2Address", 0x8093, mapi::PT_STRING8},     {"Email2EntryID", 0x8095, mapi::PT_BINARY},
    {"Email3DisplayName", 0x80A0, mapi::PT_STRING8}, {"Email3AddressType", 0x80A2, mapi::PT_STRING8},
    {"Email3Address", 0x80A3, mapi::PT_STRING8},     {"Email3EntryID", 0x80A5, mapi::PT_BINARY},
    {"FileAs", 0x8005, mapi::PT_STRING8},
};

template <class T>
void AddMessageMembers(MemberTable& t) {
  namespace tags = mapi::tags;
  t.template IndexedProperty<T>(
      "Fields",
      [](T& o, Args& a) {
        ArgCount(a, 1, 1, "Fields");
        auto target = mapi::TargetOf(o.Msg());
        return ReadField(*target, TagArg(a[0]));
      },
      [](T& o, Args& a, const Variant& v) {
        ArgCount(a, 1, 1, "Fields");
        auto target = mapi::TargetOf(o.Msg());
        WriteField(*target, TagArg(a[0]), v);
      });
  t.template Method<T>("GetIDsFromNames", [](T& o, Args& a) {
    ArgCount(a, 2, 3, "GetIDsFromNames");
    mapi::PropTag tag = IdFromName(*o.Msg()->GetStore(), a[0], a[1], Arg(a, 2, Variant(true)).ToBool());
    return Variant::Long(tag);
  });
  auto text = [&t](const char* name, mapi::PropTag tag) {
    t.template Property<T>(
        name, [tag](T& o) { return Variant(o.Msg()->GetString(tag)); },
        [tag](T& o, const Variant& v) { o.Msg()->Set(tag, mapi::PropValue::String(v.ToString())); });
  };
  for (const auto& f : kContactFields) {
    mapi::NamedProp name = mapi::NamedProp::Id(mapi::psets::PSETID_Address, f.lid);
    mapi::PropType type = f.type;
    t.template Property<T>(
        f.name,
        [name, type](T& o) {
          mapi::PropTag tag = o.Msg()->NamedTag(name, type, false);
          auto v = tag ? o.Msg()->Get(tag) : std::nullopt;
          if (!v) return Variant("");
          return type == mapi::PT_BINARY ? Variant(mapi::ToHex(v->Bin())) : Variant(v->Str());
        },
        [name, type](T& o, const Variant& v) {
          mapi::PropTag tag = o.Msg()->NamedTag(name, type, true);
          o.Msg()->Set(tag, mapi::FromVariant(v, type));
        });
  }
  text("Subject", tags::PR_SUBJECT);
  text("FullName", tags::PR_DISPLAY_NAME);
  text("CompanyName", tags::PR_COMPANY_NAME);
  text("JobTitle", tags::PR_TITLE);
  text("FirstName", tags::PR_GIVEN_NAME);
  text("LastName", tags::PR_SURNAME);
  text("LastModifierName", tags::PR_LAST_MODIFIER_NAME);
  t.template Property<T>("CreationTime", [](T& o) {
    auto v = o.Msg()->Get(tags::PR_CREATION_TIME);
    return v ? Variant(v->Time()) : Variant();
  });
  t.template Property<T>("LastModificationTime", [](T& o) {
    auto v = o.Msg()->Get(tags::PR_LAST_MODIFICATION_TIME);
    return v ? Variant(v->Time()) : Variant();
  });
  text("Body", tags::PR_BODY);
  text("MessageClass", tags::PR_MESSAGE_CLASS);
  text("SenderName", tags::PR_SENDER_NAME);
  text("SenderEmailAddress", tags::PR_SENDER_EMAIL_ADDRESS);
  t.template Property<T>("EntryID", [](T& o) { return Variant(mapi::ToHex(o.Msg()->EntryId())); });
  t.template Property<T>("StoreID", [](T& o) { return Variant(mapi::ToHex(o.Msg()->GetStore()->EntryId())); });
  t.template Method<T>("Save", [](T& o, Args&) {
    o.Msg()->SaveChanges();
    return Variant();
  });
}

}  // namespace qv::redemption
