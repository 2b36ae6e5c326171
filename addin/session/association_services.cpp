/*
 * Builds the item windows' association code from the session's services and supplies two small
 * adapters for it, one reading clsGeneral's folder-view flag and one pumping messages.
 */
#include "addin/session/association_services.h"

#include "addin/runtime/message_pump.h"
#include "addin/shell/cls_general.h"
#include "platform/automation/error.h"

namespace qv::session {

bool SessionFolderViewActivation::ActivateFromFolder() {
  auto general = shell::GeneralOf(objects_);
  // Raises where SessionOpeningWindow answers false for the same flag, so callers here must be
  // ready for an error before clsGeneral is made.
  if (!general) Raise(err::ObjectNotSet, "clsGeneral", "The session state object is not made yet");
  return general->ActivateFromFolder;
}

void SessionMessagePump::DoEvents(const Variant& caller) { modQVL::DoEvents(tracer_, objects_, status_, caller); }

// The helpers take the creation object and the adapters, so they are declared and built last.
// associationItems is a reference to the caller's object, not an owned copy.
SessionAssociations::SessionAssociations(const AssociationSessionParts& p)
    : links(p.records, p.ancestry),
      associationItems(p.associationItems),
      formControls(p.viewControls),
      activation(p.objects),
      properties(p.fields),
      pump(p.tracer, p.objects, p.status),
      creation({p.inspectors, p.identity, p.folderClasses, links, p.lookup, associationItems, p.save, p.boxes,
                p.tracer}),
      helpers({creation, p.objects, p.identity, p.prefix, activation, p.systemAliases, p.folderClasses, links,
               p.linking, associationItems, formControls, p.fieldCopying, p.save, properties, pump, p.boxes,
               p.tracer}) {}

}  // namespace qv::session
