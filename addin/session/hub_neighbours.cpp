#include "addin/session/hub_neighbours.h"

#include "addin/runtime/not_built.h"

namespace qv::session {

void StartupContactSyncNotBuilt::SynchronizeContactsOnStartup() {
  runtime::NotBuiltYet("The personal contacts' synchronisation at start-up");
}

}  // namespace qv::session
