/*
 * Adapts the session's parts to the interface through which the database import writes items and
 * links. Most calls pass straight to one part, with arguments such as the two switches of
 * UpdateQvLinks fixed here. Folder classes take a longer way: they are shared objects handed out
 * as plain pointers, so the adapter keeps an owning pointer to what it hands out. The steps are
 * bracketed by runs, one pair of calls for the rows and one for the links, and each Begin needs
 * its own matching End.
 */
#pragma once
// What the database import's two writing steps (the rows made into items,
// the links and association items between them) reach of the session: the
// folder model, item field access, the key-field search, the links'
// records, key fields and contact linking, the link-field rebuild and the
// association items.
#include <memory>
#include <string>
#include <vector>

#include "addin/folders/folder_model.h"
#include "addin/inspectors/association_neighbours.h"
#include "addin/links/contact_linking.h"
#include "addin/links/item_identity.h"
#include "addin/links/key_field_search.h"
#include "addin/links/key_fields.h"
#include "addin/links/link_list_rebuild.h"
#include "addin/links/link_records.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/item_lookup.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_state.h"
#include "addin/stores/folder_alias.h"
#include "addin/stores/store_classification.h"
#include "addin/stores/store_services.h"
#include "addin/sync/import_neighbours.h"

namespace qv::session {

// Holds references alone, so it owns nothing: each part has to outlive the struct and any adapter
// built from it. A reference cannot be bound again, so a replaced part needs a new struct and a
// new adapter.
struct ImportStepParts {
  modQVL::ExecutionLog& tracer;
  runtime::MessageBoxes& boxes;
  const runtime::SessionState& state;
  folders::FolderModel& model;
  stores::FolderHelpers& folderHelpers;
  stores::StoreServices& store;
  // Whether an item lies in the user's Inbox, asked on every item's folder
  // class: answered once per folder while a step runs.
  stores::StoreClassification& classes;
  runtime::ItemFields& fields;
  links::IdentityServices& identity;
  links::KeyFieldSearch& keyFields;
  runtime::ItemLookup& lookup;
  links::LinkRecords& records;
  links::ContactLinking& linking;
  // Writes an item's key fields from its parent (WriteKeyFields); the similarly named keyFields
  // above is the search, so take care not to swap the two.
  links::KeyFields& keyFieldWriter;
  links::LinkListRebuild& linkFields;
  inspectors::AssociationItems& associations;
};

class SessionImportStepServices : public sync::ImportNeighbours {
 public:
  explicit SessionImportStepServices(const ImportStepParts& parts) : p_(parts) {}

  // The pointer is borrowed: its owner sits in held_, so a caller neither deletes it nor uses it
  // once this object is gone.
  runtime::FolderClassFace* FolderClass(const std::string& alias) override;
  runtime::FolderClassFace* AssociationClass(const std::string& aliasA, const std::string& aliasB) override;
  Variant FolderByAlias(const std::string& alias) override { return p_.model.GetFolderByAlias(alias); }
  std::string Singular(const std::string& text) override;
  std::string FolderMessageClass(const Variant& folder) override {
    return p_.folderHelpers.GetFolderMessageClass(folder);
  }
  long ItemCount(const Variant& folder) override;
  Variant AddItem(const Variant& folder, const std::string& messageClass) override;
  Variant FindByKeyField(const std::string& keyField, const std::string& value, const Variant& folder) override;
  std::vector<Variant> FindAllByKeyField(const std::string& keyField, const std::string& value,
                                         const Variant& folder) override;
  Variant FindFirst(const Variant& folder, const std::string& filter) override;
  Variant ItemByEntryID(const std::string& entryId) override { return p_.lookup.GetItemFromID(entryId); }
  bool PutProperty(const Variant& item, const std::string& name, const Variant& value) override;
  std::string PropertyText(const Variant& item, const std::string& name) override;
  bool PropertyExists(const Variant& item, const std::string& name) override {
    return p_.fields.PropertyExists(item, name);
  }
  bool FormFieldExists(const Variant& item, const std::string& name) override;
  std::string FieldText(const Variant& item, const std::string& name) override;
  std::int32_t UserPropertyType(const Variant& item, const std::string& name) override;
  std::vector<UserPropertyDefinition> UserPropertyDefinitions(const Variant& item) override;
  void AddUserProperty(const Variant& item, const std::string& name, std::int32_t type) override;
  void WriteUserProperty(const Variant& item, const std::string& name, const std::string& value,
                         std::int32_t type) override {
    // The value travels as text whatever the type says: "12" with a numeric type arrives as the
    // string "12" beside that type. Converting it is left to the field access, and no check is
    // made here.
    p_.fields.WriteUserProperty(item, name, Variant(value), type);
  }
  std::string SearchKey(const Variant& item) override { return p_.identity.SearchKey(item); }
  std::string EntryID(const Variant& item) override;
  void ResetIconIndex(const Variant& item) override;
  void Save(const Variant& item) override;
  bool HasUnsavedChanges(const Variant& item) override;
  bool ReadsAsStored(const Variant& item) override;
  void UpdateQvLinks(const Variant& item) override { p_.linkFields.UpdateQvLinks(item, false, false); }
  bool LinkExists(const Variant& item, const Variant& linked) override {
    return p_.records.LinkExistsByID(item, linked);
  }
  void AddLink(const Variant& item, const Variant& linked) override;
  void WriteKeyFields(const Variant& item, const Variant& parent) override {
    p_.keyFieldWriter.WriteKeyFields(item, parent);
  }
  Variant CreateAssociationItem(const Variant& itemA, const Variant& itemB, const Variant& association) override;
  // Opens three runs: the link records' keys, the item fields and the folder classes. Begin it
  // before the first link and close it with EndLinkRun; EndRowsRun would leave the key run open.
  void BeginLinkRun() override {
    p_.records.KeyRun().Begin();
    p_.fields.FieldRun().Begin();
    p_.classes.BeginFolderRun();
  }
  // Closes the runs in the reverse of their opening order, so each ends while those begun before
  // it still stand. No destructor here does this, so a caller has to get here after a failed step
  // as well.
  void EndLinkRun() override {
    p_.classes.EndFolderRun();
    p_.fields.FieldRun().End();
    p_.records.KeyRun().End();
  }
  // The same as the link run without the records' key run. It pairs with EndRowsRun; EndLinkRun
  // would end a key run that was not begun here.
  void BeginRowsRun() override {
    p_.fields.FieldRun().Begin();
    p_.classes.BeginFolderRun();
  }
  void EndRowsRun() override {
    p_.classes.EndFolderRun();
    p_.fields.FieldRun().End();
  }

 private:
  // Keeps the classes handed out alive for as long as the steps hold them.
  runtime::FolderClassFace* Hold(folders::FolderClassPtr cls);

  // A copy of the struct, which copies just the references: the struct passed to the constructor
  // may be a temporary, the parts behind it may not.
  ImportStepParts p_;
  // The owners behind the plain pointers that FolderClass and AssociationClass return. Removing an
  // entry early could leave a step with a dangling pointer. Declared after p_, it is released
  // first.
  std::vector<folders::FolderClassPtr> held_;
};

}  // namespace qv::session
