#include "addin/stores/cls_cdo.h"

#include "platform/automation/progid.h"
#include "platform/automation/try.h"

namespace qv {

void clsCDO::Logon() {
  Logoff();
  Variant session(CreateObject("MAPI.Session"));
  CallMember(session, "Logon");
  Variant utils(CreateObject("Redemption.MAPIUtils"));
  LetMember(utils, "MAPIOBJECT", GetMember(session, "MAPIOBJECT"));
  session_ = session;
  mapiUtils_ = utils;
}

void clsCDO::Logoff() {
  if (mapiUtils_.IsObject() && mapiUtils_.AsObject()) Try([&] { CallMember(mapiUtils_, "Cleanup"); });
  mapiUtils_ = Variant::Nothing();
  if (session_.IsObject() && session_.AsObject()) Try([&] { CallMember(session_, "Logoff"); });
  session_ = Variant::Nothing();
}

const MemberTable& clsCDO::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.ObjectProperty<clsCDO>("Session", [](clsCDO& c) { return c.Session(); });
    t.ObjectProperty<clsCDO>("MAPIUtils", [](clsCDO& c) { return c.MAPIUtils(); });
    t.Method<clsCDO>("Logon", [](clsCDO& c, Args& a) {
      ArgCount(a, 0, 0, "Logon");
      c.Logon();
      return Variant();
    });
    t.Method<clsCDO>("Logoff", [](clsCDO& c, Args& a) {
      ArgCount(a, 0, 0, "Logoff");
      c.Logoff();
      return Variant();
    });
    return t;
  }();
  return table;
}

namespace stores {

namespace {

std::shared_ptr<clsCDO> Global(const runtime::SessionObjects& objects) {
  const Variant& held = objects.CDO;
  if (!held.IsObject()) return nullptr;
  return std::dynamic_pointer_cast<clsCDO>(held.AsObject());
}

}  // namespace

clsCDO& GlobalCDO(runtime::SessionObjects& objects) {
  auto cdo = Global(objects);
  if (!cdo) {
    cdo = std::make_shared<clsCDO>();
    objects.CDO = Variant(ObjectPtr(cdo));
  }
  return *cdo;
}

Variant CdoSession(const runtime::SessionObjects& objects) {
  auto cdo = Global(objects);
  return cdo ? cdo->Session() : Variant::Nothing();
}

Variant MAPIUtils(const runtime::SessionObjects& objects) {
  auto cdo = Global(objects);
  return cdo ? cdo->MAPIUtils() : Variant::Nothing();
}

}  // namespace stores

}  // namespace qv
