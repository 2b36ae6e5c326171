#pragma once
// clsCDO: the one wrapper of the session's CDO 1.21 session. Its logon also
// makes the program-wide MAPIUtils of Outlook Redemption, bound to the CDO
// session (MAPIUtils.MAPIOBJECT = Session.MAPIOBJECT), which the field access
// of the runtime and the other parts use; both are Nothing before the logon
// and after the logoff.
#include <memory>
#include <string>

#include "addin/runtime/session_objects.h"
#include "platform/automation/object.h"

namespace qv {

class clsCDO : public Object {
 public:
  std::string TypeName() const override { return "clsCDO"; }
  const MemberTable& Members() const override;

  // Creates "MAPI.Session" and logs it on to the running profile, then
  // creates "Redemption.MAPIUtils" and binds it to the session. Raises what
  // the components raise (429 for a component that is missing); a failed
  // logon leaves both Nothing.
  void Logon();
  // Cleans up and releases MAPIUtils, logs the session off and releases it.
  // Failures are passed over.
  void Logoff();
  // The logged-on CDO session, Nothing before the logon.
  const Variant& Session() const { return session_; }
  // The program-wide MAPIUtils, Nothing before the logon.
  const Variant& MAPIUtils() const { return mapiUtils_; }

 private:
  Variant session_ = Variant::Nothing();
  Variant mapiUtils_ = Variant::Nothing();
};

namespace stores {

// The global clsCDO, kept among the session's objects (`CDO`) where the
// parts below read it; created on first use.
clsCDO& GlobalCDO(runtime::SessionObjects& objects);
// clsCDO.Session and the program-wide MAPIUtils (Nothing without a logon).
Variant CdoSession(const runtime::SessionObjects& objects);
Variant MAPIUtils(const runtime::SessionObjects& objects);

}  // namespace stores

}  // namespace qv
