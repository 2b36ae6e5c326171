/*
 * Answers store questions from the session's objects as they stand at each call, so a clsCDO made
 * later is found. The online state and the InfoStore need that wrapper and raise without it; the
 * other calls pass their arguments on.
 */
#include "addin/shell/general_stores.h"

#include "addin/stores/cls_cdo.h"
#include "addin/stores/session_reads.h"
#include "platform/automation/error.h"

namespace qv::shell {

namespace {

std::shared_ptr<clsCDO> GeneralStoresCdo(const runtime::SessionObjects& objects) {
  auto cdo = stores::CdoOf(objects);
  // Turns a missing wrapper into error 91 before OnLine or CdoInfoStore would dereference a null
  // pointer.
  if (!cdo) Raise(err::ObjectNotSet, "clsGeneral", "The CDO session wrapper is not made yet");
  return cdo;
}

}  // namespace

Variant SessionGeneralStores::CdoSession() { return stores::CdoSession(objects_); }

bool SessionGeneralStores::OnLine() { return GeneralStoresCdo(objects_)->OnLine(); }

std::string SessionGeneralStores::CdoInfoStore() { return GeneralStoresCdo(objects_)->InfoStore(); }

Variant SessionGeneralStores::SafeFolder(const Variant& folder) {
  bool save = false;
  return identity_.SafeItem(folder, save);
}

std::string SessionGeneralStores::FolderHexProperty(const Variant& folder, std::int32_t tag) {
  return stores::RedemptionFolderHex(objects_, folder, tag);
}

}  // namespace qv::shell
