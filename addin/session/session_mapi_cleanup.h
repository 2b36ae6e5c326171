#pragma once
// The tracer's cleanup after every traced call, as the session gives it:
// the store session's Cleanup of its MAPIUtils, asked only once the store
// session has logged on. Before the logon (and after the logoff) there is
// no MAPIUtils and nothing to clean up; asking anyway raised 91 at every
// traced call of the start-up, which the tracer passed over, and a raise
// costs far more than the traced call itself.
#include <utility>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/mapi_cleanup.h"
#include "addin/runtime/session_objects.h"

namespace qv::session {

class LoggedOnMapiCleanup : public runtime::MapiCleanup {
 public:
  LoggedOnMapiCleanup(const runtime::SessionObjects& objects, runtime::MapiCleanup& store)
      : objects_(objects), store_(store) {}
  // Does nothing while the session's objects hold no logged-on clsCDO, or
  // while the MAPIUtils it holds is the platform's own bound to nothing.
  void CleanupMAPIUtils() override;

 private:
  const runtime::SessionObjects& objects_;
  runtime::MapiCleanup& store_;
};

// The tracer cleans up the store session's MAPIUtils while the session
// lives; afterwards it has the cleanup it had before.
class TracerCleanup {
 public:
  TracerCleanup(modQVL::ExecutionLog& log, runtime::MapiCleanup& cleanup)
      : log_(log), previous_(std::exchange(log.mapiCleanup, &cleanup)) {}
  ~TracerCleanup() { log_.mapiCleanup = previous_; }
  TracerCleanup(const TracerCleanup&) = delete;
  TracerCleanup& operator=(const TracerCleanup&) = delete;

 private:
  modQVL::ExecutionLog& log_;
  runtime::MapiCleanup* previous_;
};

}  // namespace qv::session
