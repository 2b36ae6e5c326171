#include "addin/parameters/client_session.h"

#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::client_object {

bool ClientSession::ExplorerListExists() const {
  return ValueOr([this] { return explorerList_.Exists(); }, false);
}

Variant ClientSession::CdoSession() const { return client_object::CdoSession(Objects()); }

Variant CdoSession(const runtime::SessionObjects& objects) {
  const Variant& cdo = objects.CDO;
  if (!cdo.IsObject() || !cdo.AsObject()) return Variant::Nothing();
  return ValueOr([&] { return GetMember(cdo, "Session"); }, Variant::Nothing());
}

}  // namespace qv::client_object
