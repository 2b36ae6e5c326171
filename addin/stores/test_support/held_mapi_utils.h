#pragma once
// What a session's objects may hold in place of the clsCDO's MAPIUtils, for
// the tests of the tracer's cleanup: the slot itself, a MAPIUtils of a class
// made from the session's own, any other object whose Cleanup is asked by
// name (and counted), and the two profiles a MAPIUtils falls back on or is
// bound to.
#include <memory>
#include <string>

#include "addin/runtime/session_objects.h"
#include "platform/automation/object.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/test_support/store_builder.h"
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

// A profile a MAPIUtils falls back on (`provider` gives it) and another a
// script binds it to.
struct TwoProfiles {
  mapi::testing::TempDir dir;
  std::shared_ptr<mapi::Profile> fallback = mapi::Profile::OpenDirectory(dir.File("fallback"), {}, true);
  std::shared_ptr<mapi::Profile> bound = mapi::Profile::OpenDirectory(dir.File("bound"), {}, true);
  redemption::ProfileProvider provider = [fallback = fallback] { return fallback; };
};

}  // namespace qv::stores::test
