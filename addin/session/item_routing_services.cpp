/*
 * Answers what the routing of new item windows asks by passing each question to the loaded
 * parameters, the stores, the folder model or the running hub, and joins the gates and the routing
 * from one set of neighbours. The adapters keep only references, so the parts behind them must
 * outlive them. The running hub, the ClientObject and the CDO wrapper are looked up again on each
 * call that needs them, so an adapter can be made before the session runs; a question asked too
 * early raises instead of reading a null object.
 */
#include "addin/session/item_routing_services.h"

#include "addin/links/item_lookup.h"
#include "addin/runtime/addin_objects.h"
#include "addin/session/session_hub.h"
#include "addin/stores/cls_cdo.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"

namespace qv::session {

namespace {

constexpr const char* kRoutingServicesSource = "oInspectors_NewInspector";
constexpr const char* kExclusionsParameterName = "E-Mail Message Class Exclusions";

}  // namespace

std::string SessionRoutingParameters::Parameter(const std::string& name) {
  if (name == "Link Outgoing E-Mail") return loaded_.gsLinkOutgoingEMail;
  // Read afresh (and made when missing) only where the load keeps no value:
  // a value the load holds is never made as a parameter item of its own.
  if (name == kExclusionsParameterName) return parameters_.GetParameter(name, Variant(std::string()), true).Text();
  return loaded_.Value(name).Text();
}

std::string SessionRoutingParameters::SystemFolderAlias(const std::string& key) {
  // Tested before the lookup so that a missing key raises with its own name in the message.
  // AliasOf comes through here too and fails the same way.
  if (!loaded_.SystemFolderAliases.Contains(key)) {
    Raise(err::InvalidCall, "SystemFolderAliases", "No system folder alias \"" + key + "\"");
  }
  return loaded_.SystemFolderAliases.Alias(key);
}

Variant SessionRoutingStores::GetQvRootFromSubFolder(const Variant& folder) {
  if (!hub_.running) Raise(err::ObjectNotSet, kRoutingServicesSource, "The session hub is not running");
  return hub_.running->Discovery().GetQvRootFromSubFolder(folder);
}

Variant SessionRoutingStores::OutlookFolder2MapiFolder(const Variant& folder) {
  // The conversion starts with a session variable that holds Nothing, and the local ends with this
  // call, so no session is carried over to the next conversion.
  Variant session = Variant::Nothing();
  return folders_.conversion.OutlookFolder2MapiFolder(folder, session);
}

std::string SessionRoutingStores::PublicFoldersStoreName() {
  auto cdo = stores::CdoOf(objects_);
  if (!cdo) Raise(err::ObjectNotSet, kRoutingServicesSource, "The CDO session wrapper is not made yet");
  return cdo->PublicStoreName();
}

// ClientObject's folder services answer while the session's ClientObject
// exists; before that the routing's question fails as a call of it did.
void SessionRoutingFolders::RequireClientObject() const {
  if (!objects_.ClientObject.HoldsObject()) Raise(err::ObjectNotSet, "ClientObject", "The session does not run");
}

Variant SessionRoutingFolders::GetFolderClassByFolder(const Variant& folder) {
  RequireClientObject();
  folders::FolderClassPtr found = model_.ByFolder().GetFolderClassByFolder(folder, false);
  // A folder without a class gives Nothing rather than a Variant around a null pointer.
  return found ? Variant(ObjectPtr(found)) : Variant::Nothing();
}

bool SessionRoutingFolders::FolderPropertyPage() {
  RequireClientObject();
  return posts_.FolderPropertyPage();
}

bool SessionRoutingHub::SessionRunning() {
  SessionHub* running = hub_.running;
  // The null test must stand before State(), which is read through the pointer. A started session
  // whose hub has no default explorer yet still counts as not running.
  return hub_.parts.objects.SessionStarted && running != nullptr && running->State().defaultExplorer.HoldsObject();
}

bool SessionRoutingHub::ValidQuorvelSession(const Variant& item, bool& keep) {
  // Raises where SessionRunning answers false for the same missing hub.
  if (!hub_.running) Raise(err::ObjectNotSet, kRoutingServicesSource, "The session hub is not running");
  return hub_.running->ValidQuorvelSession(item, true, keep);
}

std::string SessionRoutingHub::FirstExplorerCaption() {
  // The list counts from 1 and holds the add-in's wrappers, so the caption is read from the
  // explorer object inside the first wrapper.
  const Variant first = CallMember(shell_.ExplorerList, "Item", {Variant::Long(1)});
  return GetMember(runtime::RequireAddinObject<runtime::WrapperFace>(first).GetExplorerObject(), "Caption").ToString();
}

// The routing takes gates_, so gates_ must be built first. The order of the member declarations in
// the class decides that, not the order written here. Both braced lists are positional: a
// neighbour added or moved must keep its place in the type it fills.
SessionItemWindowRouting::SessionItemWindowRouting(const ItemRoutingNeighbours& n)
    : registry_(n.registry),
      gates_({n.tracer, n.objects, n.state, n.timers, n.deferredActions, n.inspectors, n.registry, n.wrappers,
              n.parameters, n.stores, n.links, n.lookup, n.mail}),
      routing_({n.tracer, n.objects, n.boxes, n.identity, n.inspectors, n.registry, gates_, n.wrappers, n.parameters,
                n.stores, n.folders, n.folderClasses, n.links, n.linking, n.mail, n.session, n.defaults, n.close}) {}

}  // namespace qv::session
