/*
 * Passes the store walk on to the session's clsCDO, looked up on each call and not kept here.
 */
#include "addin/stores/store_names.h"

#include "addin/stores/cls_cdo.h"
#include "platform/automation/error.h"

namespace qv::stores {

void CdoStoreNames::InitialiseMAPIStores(bool warnOffline) {
  auto cdo = CdoOf(objects_);
  if (!cdo) Raise(err::ObjectNotSet, "clsCDO", "The CDO session wrapper is not made");
  cdo->InitialiseMAPIStores(warnOffline);
}

}  // namespace qv::stores
