/*
 * Copies fields between an association item and its parent in a fixed order: custom fields first,
 * then the default fields for the pair of aliases. Events are pumped between the steps, and one
 * error catcher surrounds them all, so a failure in any step skips the rest.
 */
#include "addin/items/association_defaults.h"

#include "addin/inspectors/wrapper_registry.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/entry_ids.h"
#include "addin/runtime/folder_class_face.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::modQVL {

namespace {
constexpr const char* kAssociationDefaultsModule = "modQVL";
constexpr const char* kAssociationDefaultsProcedure = "AssociationDefaults";
}  // namespace

bool AssociationDefaultsProcedure::AssociationDefaults(const Variant& associationItem,
                                                       const std::string& associationAlias,
                                                       const Variant& parent, bool defaultFields) {
  TraceScope trace(n_.tracer, kAssociationDefaultsModule, kAssociationDefaultsProcedure);
  if (!parent.IsObject() || !parent.AsObject()) return false;
  bool applied = false;
  // A return inside this lambda leaves only the lambda; the method then answers with `applied`,
  // still false.
  const auto failed = CaughtError([&] {
    const Variant folder = GetMember(parent, "Parent");
    std::string parentAlias = n_.aliases.GetAliasByFolder(folder);
    // The folder set may still be settling after a switch: one more look.
    if (parentAlias.empty()) parentAlias = n_.aliases.GetAliasByFolder(folder);
    n_.pump.DoEvents(parent);

    const std::string ownId = runtime::StoredEntryID(associationItem);
    // Without the empty test, two items that both lack an EntryID would compare equal and be taken
    // for one item.
    if (!ownId.empty() && ownId == runtime::StoredEntryID(parent)) return;

    const Variant folderClass = n_.folderClasses.FolderClassByAlias(associationAlias, "");
    // With no folder class only the custom fields are skipped; the default fields are still
    // copied.
    if (folderClass.HoldsObject() && runtime::RequireAddinObject<runtime::FolderClassFace>(folderClass).ReturnCustomFields) {
      n_.copying.ReturnCustomFields(associationItem, parent);
    }
    n_.pump.DoEvents(parent);
    if (defaultFields) {
      n_.copying.ReturnDefaultFields(associationAlias, parentAlias, associationItem, parent);
      n_.pump.DoEvents(parent);
    }
    applied = true;
  });
  if (failed) {
    // Fields copied before the error are not rolled back here.
    runtime::ShowStandardError(n_.boxes, kAssociationDefaultsProcedure, *failed);
    return false;
  }
  return applied;
}

}  // namespace qv::modQVL
