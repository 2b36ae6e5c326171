#include "addin/parameters/client_session.h"

#include <exception>

#include "addin/runtime/session_objects.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::client_object {

ClientSession& Session() { return win::Current<ClientSession>::Get(); }

parameters::PickListSources& PickLists() {
  parameters::PickListSources* sources = Session().pickLists;
  if (!sources) Raise(err::ObjectNotSet, "ClientObject", "The session has no pick-list sources");
  return *sources;
}

runtime::OpenItems& OpenItems() {
  runtime::OpenItems* open = Session().openItems;
  if (!open) Raise(err::ObjectNotSet, "ClientObject", "The session has no lookup of open items");
  return *open;
}

Variant GlobalClientObject() { return runtime::Objects().ClientObject; }

void SetGlobalClientObject(Variant instance) { runtime::Objects().ClientObject = std::move(instance); }

bool SessionRuns() {
  const Variant& global = runtime::Objects().ClientObject;
  return global.IsObject() && global.AsObject() != nullptr;
}

bool ExplorerListExists() {
  return CallOr(Session().explorerListExists, false);
}

bool SessionStarted() { return runtime::Objects().SessionStarted; }

Variant CdoSession() {
  const Variant& cdo = runtime::Objects().CDO;
  if (!cdo.IsObject() || !cdo.AsObject()) return Variant::Nothing();
  Variant session = Variant::Nothing();
  Try([&] { session = GetMember(cdo, "Session"); });
  return session;
}

}  // namespace qv::client_object
