#pragma once
// The tracer's cleanup after every traced call, as the session gives it:
// the store session's Cleanup of its MAPIUtils, asked only once the store
// session has logged on. Before the logon (and after the logoff) there is
// no MAPIUtils and nothing to clean up; asking anyway raised 91 at every
// traced call of the start-up, which the tracer passed over, and a raise
// costs far more than the traced call itself.
#include "addin/runtime/mapi_cleanup.h"
#include "addin/runtime/session_objects.h"

namespace qv::session {

class LoggedOnMapiCleanup : public runtime::MapiCleanup {
 public:
  LoggedOnMapiCleanup(const runtime::SessionObjects& objects, runtime::MapiCleanup& store)
      : objects_(objects), store_(store) {}
  // Does nothing while the session's objects hold no logged-on clsCDO.
  void CleanupMAPIUtils() override;

 private:
  const runtime::SessionObjects& objects_;
  runtime::MapiCleanup& store_;
};

}  // namespace qv::session
