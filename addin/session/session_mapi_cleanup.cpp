#include "addin/session/session_mapi_cleanup.h"

#include <typeinfo>

#include "addin/stores/cls_cdo.h"
#include "platform/automation/object.h"
#include "platform/redemption/mapiutils.h"

namespace qv::session {

void LoggedOnMapiCleanup::CleanupMAPIUtils() {
  const Object* utils = stores::HeldMAPIUtilsObject(objects_);
  if (utils == nullptr) return;
  // Asked after every traced call, a thousand times a round of work on an
  // item window, and nearly always the call before has already dropped the
  // profile: the session's own MAPIUtils bound to nothing has nothing to
  // clean up, and the store session is not asked. Told by its exact type
  // (a cast searching the class tree costs more than the whole question);
  // a class made from it, or anything else in its place, is asked as before.
  if (typeid(*utils) == typeid(redemption::MAPIUtils) && !static_cast<const redemption::MAPIUtils*>(utils)->Bound()) {
    return;
  }
  store_.CleanupMAPIUtils();
}

}  // namespace qv::session
