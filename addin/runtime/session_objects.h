#pragma once
// The session's objects that the runtime and the parts above it share: the
// mail client's Application, the global ClientObject, the session state
// object clsGeneral, the CDO session wrapper clsCDO, and the session-started
// switch. The add-in's session owns the one set and hands it to whoever needs
// it; a test builds its own. The add-in's own two are held through their C++
// faces (addin_objects.h); scripts reach the same objects by name.
#include <memory>

#include "addin/runtime/addin_objects.h"
#include "platform/automation/error.h"
#include "platform/automation/variant.h"

namespace qv::runtime {

struct SessionObjects {
  // The session needs the client's Application from the start: a caller
  // without one says so by passing Nothing.
  explicit SessionObjects(Variant application) : Application(std::move(application)) {}

  // The mail client's Application. A script run may leave another object in
  // its place, which the add-in then uses.
  Variant Application;
  // Set once the start-up has given the first explorer its main menu bar;
  // never reset.
  bool SessionStarted = false;
  // Set at the very end of a successful session start; never reset. The
  // folder conversions keep temporary folder classes and look in the folder
  // set only from then on.
  bool StartupComplete = false;
  // The global ClientObject (late-bound: GetItemFromID, GetFolderByAlias,
  // OutlookFolder2MapiFolder ...). Nothing until the start-up creates it.
  Variant ClientObject = Variant::Nothing();
  // clsGeneral: the root folder, the store location, the active item window
  // and the shared holders. Null until the start-up makes it.
  std::shared_ptr<GeneralState> General;
  // clsCDO: the logged-on CDO session and the online flag. Null until the
  // start-up makes it.
  std::shared_ptr<CdoState> CDO;
};

// clsGeneral and clsCDO for a caller whose step fails while they are not
// made yet: raise 91, as a by-name call on Nothing does.
inline GeneralState& RequireGeneral(const SessionObjects& objects) {
  if (!objects.General) Raise(err::ObjectNotSet, "clsGeneral", "The session state object is not made");
  return *objects.General;
}
inline CdoState& RequireCdo(const SessionObjects& objects) {
  if (!objects.CDO) Raise(err::ObjectNotSet, "clsCDO", "The CDO session wrapper is not made");
  return *objects.CDO;
}

}  // namespace qv::runtime
