/*
 * Forwards the questions of root discovery and keeps no answers of its own: folder and store tests
 * go to the references it was built with, while the public names and the info store go through a
 * clsCDO looked up afresh at each call.
 */
#include "addin/stores/discovery_stores.h"

#include <memory>

#include "addin/stores/cls_cdo.h"
#include "platform/automation/error.h"

namespace qv::stores {

namespace {

// The returned reference lasts only as long as the session's objects hold the clsCDO, so callers
// use it at once and do not store it.
clsCDO& DiscoveryStoresCdo(const runtime::SessionObjects& objects) {
  std::shared_ptr<clsCDO> cdo = CdoOf(objects);
  if (!cdo) Raise(err::ObjectNotSet, "Quorvel", "The store session has no CDO object");
  return *cdo;
}

}  // namespace

bool SessionDiscoveryStores::ValidQuorvelRootFolder(const Variant& folder) {
  return rootTest_.ValidQuorvelRootFolder(folder);
}

bool SessionDiscoveryStores::IsPSTstore(const Variant& object) { return classes_.IsPSTstore(object); }

bool SessionDiscoveryStores::IsMailboxStore(const Variant& object) { return classes_.IsMailboxStore(object); }

std::string SessionDiscoveryStores::PublicStoreName() { return DiscoveryStoresCdo(objects_).PublicStoreName(); }

std::string SessionDiscoveryStores::AllPublicFoldersName() {
  return DiscoveryStoresCdo(objects_).AllPublicFoldersName();
}

void SessionDiscoveryStores::SetInfoStore(const std::string& storeId) {
  DiscoveryStoresCdo(objects_).SetInfoStore(storeId);
}

bool SessionDiscoveryStores::PersonalStoreFileEnabled() { return personal_.PersonalStoreFileEnabled(); }

}  // namespace qv::stores
