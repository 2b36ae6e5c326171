#include "addin/parameters/client_session.h"

#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::client_object {

bool ClientSession::ExplorerListExists() const {
  return ValueOr([this] { return explorerList_.Exists(); }, false);
}

Variant ClientSession::CdoSession() const { return client_object::CdoSession(Objects()); }

Variant CdoSession(const runtime::SessionObjects& objects) {
  if (!objects.CDO) return Variant::Nothing();
  return ValueOr([&] { return objects.CDO->Session(); }, Variant::Nothing());
}

}  // namespace qv::client_object
