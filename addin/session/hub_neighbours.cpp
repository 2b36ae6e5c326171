#include "addin/session/hub_neighbours.h"

#include "addin/runtime/not_built.h"

namespace qv::session {

void InboxMailNotBuilt::ItemAdd(const Variant&) { runtime::NotBuiltYet("The linking of new Inbox mail"); }

void StartupContactSyncNotBuilt::SynchronizeContactsOnStartup() {
  runtime::NotBuiltYet("The personal contacts' synchronisation at start-up");
}

}  // namespace qv::session
