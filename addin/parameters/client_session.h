#pragma once
// The session values the ClientObject class reads besides the session
// objects of the runtime (runtime::Objects(): the global ClientObject, the
// session-started switch and clsCDO): the "CDO Item Write" flag the
// parameter loader sets, and whether the add-in shell's explorer list
// exists. The shell installs its routine here when the session starts; until
// then no explorer list exists. A test installs a fresh set with
// win::ScopedCurrent<ClientSession>.
#include <functional>

#include "addin/runtime/open_items.h"
#include "platform/automation/variant.h"
#include "platform/windows/service.h"

namespace qv::parameters {
class PickListSources;
}

namespace qv::client_object {

struct ClientSession {
  // The value of the parameter "CDO Item Write".
  bool CDOItemWrite = false;
  // Whether the add-in shell's explorer list exists (it is created just
  // before the global ClientObject).
  std::function<bool()> explorerListExists;
  // The wrapper lookup of the item-window routing, which the members that
  // keep values per open item need; the add-in's session sets it.
  runtime::OpenItems* openItems = nullptr;
  // What the pick-list members need; the add-in's session sets it.
  parameters::PickListSources* pickLists = nullptr;
};

ClientSession& Session();

// The session's wrapper lookup. Raises 91 when the session has none, so a
// member that needs it fails plainly instead of acting as if no item were
// open.
runtime::OpenItems& OpenItems();
// The session's pick-list sources; raises 91 when the session has none.
parameters::PickListSources& PickLists();

// The global ClientObject (runtime::Objects().ClientObject), or Nothing.
Variant GlobalClientObject();
void SetGlobalClientObject(Variant instance);
// Whether a session runs: the global ClientObject exists.
bool SessionRuns();

// None of these raises. Whether the explorer list exists (False while the
// shell has not said); the session-started switch; clsCDO.Session (Nothing
// without clsCDO or before its logon).
bool ExplorerListExists();
bool SessionStarted();
Variant CdoSession();

}  // namespace qv::client_object
