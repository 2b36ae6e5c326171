#include "addin/session/session_mapi_cleanup.h"

#include "addin/stores/cls_cdo.h"
#include "addin/stores/session_reads.h"

namespace qv::session {

void LoggedOnMapiCleanup::CleanupMAPIUtils() {
  if (!stores::HoldsMAPIUtils(objects_)) return;
  store_.CleanupMAPIUtils();
}

}  // namespace qv::session
