#pragma once
// The default fields an association item takes from the item it is made
// for (its parent): the folder class of the association folder decides
// whether the parent's empty custom fields are filled from the association
// item, then the folder classes' default fields are copied for the pair of
// aliases. The association items' creation runs it for every association
// item it works on, and goes on only when it answers True.
#include <string>

#include "addin/inspectors/associated_defaults.h"
#include "addin/inspectors/association_neighbours.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/folder_aliases.h"
#include "addin/runtime/message_boxes.h"
#include "platform/automation/variant.h"

namespace qv::modQVL {

struct AssociationDefaultsNeighbours {
  // GetAliasByFolder of the parent's folder.
  runtime::FolderAliases& aliases;
  // The clsFolder of the association folder's alias (ReturnCustomFields is read by name).
  inspectors::FolderClassesByAlias& folderClasses;
  inspectors::AssociatedFieldCopying& copying;
  inspectors::MessagePump& pump;
  runtime::MessageBoxes& boxes;
  ExecutionLog& tracer;
};

class AssociationDefaultsProcedure {
 public:
  explicit AssociationDefaultsProcedure(const AssociationDefaultsNeighbours& neighbours) : n_(neighbours) {}

  // False without a parent, for an association item that is its own parent
  // (the same EntryID, not empty) and after an error (shown in the standard
  // form, "AssociationDefaults - ..."); True once the defaults were copied.
  // Without `defaultFields` the folder classes' default fields are left to
  // the caller, which copies them itself afterwards (the custom fields are
  // still filled).
  bool AssociationDefaults(const Variant& associationItem, const std::string& associationAlias,
                           const Variant& parent, bool defaultFields = true);

 private:
  AssociationDefaultsNeighbours n_;
};

}  // namespace qv::modQVL
