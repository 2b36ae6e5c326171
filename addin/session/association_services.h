#pragma once
// What the session makes the association code of the item windows with
// (AssociationCreation, AssociationHelpers): its answers to the association
// neighbours - the links' records, clsGeneral's
// ActivateFromFolder, item field access,
// the guarded message pump, the form controls by name - the association
// items (the links' CreateAssociationItem, association_item_services.h), and
// the refresh of a form's view controls (controls::ViewControls).
#include <string>

#include "addin/controls/form_control_lookup.h"
#include "addin/inspectors/association_creation.h"
#include "addin/inspectors/association_helpers.h"
#include "addin/inspectors/association_neighbours.h"
#include "addin/inspectors/folder_classes_by_alias.h"
#include "addin/inspectors/item_linking.h"
#include "addin/inspectors/open_wrappers.h"
#include "addin/links/association_link_services.h"
#include "addin/links/link_records.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/field_prefix.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/item_lookup.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/status_window.h"

namespace qv::session {

// clsGeneral's ActivateFromFolder; raises 91 while there is no clsGeneral.
class SessionFolderViewActivation : public inspectors::FolderViewActivation {
 public:
  explicit SessionFolderViewActivation(const runtime::SessionObjects& objects) : objects_(objects) {}
  bool ActivateFromFolder() override;

 private:
  const runtime::SessionObjects& objects_;
};

// modQVL.DoEvents on behalf of a caller.
class SessionMessagePump : public inspectors::MessagePump {
 public:
  SessionMessagePump(modQVL::ExecutionLog& tracer, const runtime::SessionObjects& objects,
                     runtime::StatusWindow& status)
      : tracer_(tracer), objects_(objects), status_(status) {}
  void DoEvents(const Variant& caller) override;

 private:
  modQVL::ExecutionLog& tracer_;
  const runtime::SessionObjects& objects_;
  runtime::StatusWindow& status_;
};

struct AssociationSessionParts {
  modQVL::ExecutionLog& tracer;
  runtime::SessionObjects& objects;
  runtime::MessageBoxes& boxes;
  runtime::StatusWindow& status;
  inspectors::InspectorSession& inspectors;
  runtime::ItemIdentity& identity;
  runtime::FieldPrefix& prefix;
  runtime::ItemFields& fields;
  inspectors::FolderClassesByAlias& folderClasses;
  // The loaded "System Folder Aliases".
  inspectors::SystemFolderAliasMap& systemAliases;
  // The common save handler and the field copying between associated items.
  inspectors::SaveHandler& save;
  inspectors::AssociatedFieldCopying& fieldCopying;
  // The session's link records, linking and item lookup.
  links::LinkRecords& records;
  inspectors::ItemLinking& linking;
  runtime::ItemLookup& lookup;
  // The contact lookup's IsAncestorFolder.
  links::FolderAncestry& ancestry;
  // ClientObject.CreateAssociationItem.
  inspectors::AssociationItems& associationItems;
  // The view controls a new item's form refreshes after its first save.
  controls::ViewControls& viewControls;
};

// The association code and everything it is made with, in the order they
// are made.
struct SessionAssociations {
  explicit SessionAssociations(const AssociationSessionParts& parts);

  links::AssociationLinkServices links;
  inspectors::AssociationItems& associationItems;
  controls::FormControlLookup formControls;
  SessionFolderViewActivation activation;
  inspectors::ItemFieldWrites properties;
  SessionMessagePump pump;
  inspectors::AssociationCreation creation;
  inspectors::AssociationHelpers helpers;
};

}  // namespace qv::session
