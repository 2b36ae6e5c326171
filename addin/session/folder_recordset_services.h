/*
 * Defines a bundle of references to parts of the session and an adapter that answers the recordset
 * code from them. The recordset code calls through sync::FolderRecordsetNeighbours, and the
 * adapter passes each question on to the part that can answer it, keeping no results of its own.
 */
#pragma once
// What the folder and item recordsets (ClientObject.FolderFieldsToRS and
// ItemDataToRSData) reach of the session: the folder model, the loaded
// field maps, a folder's user-defined fields, item field access, the CDO
// session and the product's box.
#include <memory>
#include <string>

#include "addin/parameters/parameter_loader.h"
#include "addin/runtime/client_folders.h"
#include "addin/runtime/folder_user_fields.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "addin/stores/folder_set_view.h"
#include "addin/sync/folder_recordsets.h"

namespace qv::session {

// Holds references only and owns nothing, so the parts must outlive each copy of this bundle. All
// members have to be bound when it is made, in this order for positional initialisation, and
// cannot be pointed elsewhere later.
struct FolderRecordsetParts {
  modQVL::ExecutionLog& tracer;
  runtime::SessionObjects& objects;
  runtime::MessageBoxes& boxes;
  stores::FolderSet& folderSet;
  parameters::LoadedParameters& loaded;
  runtime::ClientFolders& clientFolders;
  modQVL::FolderUserFields& userFields;
  runtime::ItemFields& fields;
  runtime::ItemIdentity& identity;
};

class SessionFolderRecordsetServices : public sync::FolderRecordsetNeighbours {
 public:
  explicit SessionFolderRecordsetServices(FolderRecordsetParts parts) : p_(parts) {}

  modQVL::ExecutionLog& Tracer() override { return p_.tracer; }
  stores::FolderClassPtr FolderClassOf(const Variant& folder) override;
  // Read afresh at each call, so field maps replaced in the loaded parameters reach the next
  // caller.
  Variant FieldMaps() override { return p_.loaded.FieldMaps; }
  std::string UserDefinedFields(const Variant& folder) override;
  Variant SafeItem(const Variant& item) override;
  bool SecureField(const std::string& name, const Variant& item) override;
  Variant FormFieldValue(const Variant& item, const std::string& name) override;
  Variant FolderOfMessage(const Variant& message) override;
  Variant LastModifierName(const Variant& safeItem) override;
  void ShowMessage(const std::string& text) override;
  // The handle hides the type of what it holds; the caller keeps it for as long as the hold is
  // needed, and dropping the last copy ends it.
  std::shared_ptr<void> HoldItem(const Variant& item) override { return p_.fields.HoldMessageOf(item); }

 private:
  FolderRecordsetParts p_;
};

}  // namespace qv::session
