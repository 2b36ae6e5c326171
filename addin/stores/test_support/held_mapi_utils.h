#pragma once
// What a session's objects may hold in place of the clsCDO's MAPIUtils, for
// the tests of the tracer's cleanup: the slot itself, a MAPIUtils of a class
// made from the session's own, and any other object whose Cleanup is asked
// by name (and counted).
#include <string>

#include "addin/runtime/session_objects.h"
#include "platform/automation/object.h"
#include "platform/redemption/mapiutils.h"

namespace qv::stores::test {

struct HeldUtils : runtime::CdoState {
  Variant Session() const override { return Variant::Nothing(); }
  bool OnLine() override { return true; }
  const Variant* HeldMAPIUtils() const override { return &utils; }
  Variant utils = Variant::Nothing();
};

class DerivedUtils : public redemption::MAPIUtils {
 public:
  using redemption::MAPIUtils::MAPIUtils;
};

class OtherUtils : public Object {
 public:
  std::string TypeName() const override { return "MAPIUtils"; }
  const MemberTable& Members() const override {
    static const MemberTable table = [] {
      MemberTable t;
      t.Method<OtherUtils>("Cleanup", [](OtherUtils& u, Args&) {
        ++u.cleanups;
        return Variant();
      });
      return t;
    }();
    return table;
  }
  int cleanups = 0;
};

}  // namespace qv::stores::test
