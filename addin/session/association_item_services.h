#pragma once
// What the session makes the links' association items with
// (ClientObject.CreateAssociationItem): its answers to what they ask - the
// folder model and the folder rights, the store session's folders, the item
// wrappers' association defaults, the conversion of CDO messages, the form
// controls of a window, the loaded parameters and session values - the
// link-list rebuild, and ClientObject's member for them. The link records,
// the contact linking and SafeEntryID are the session's own (SessionLinks).
#include <string>

#include "addin/folders/folder_model.h"
#include "addin/folders/folder_rights.h"
#include "addin/inspectors/associated_defaults.h"
#include "addin/inspectors/associated_field_copying.h"
#include "addin/inspectors/association_neighbours.h"
#include "addin/inspectors/item_close.h"
#include "addin/items/association_defaults.h"
#include "addin/links/association_item_neighbours.h"
#include "addin/links/association_items.h"
#include "addin/links/client_association_items.h"
#include "addin/links/client_link_lists.h"
#include "addin/links/contact_lookup.h"
#include "addin/links/item_creation.h"
#include "addin/links/link_list_rebuild.h"
#include "addin/links/link_lists.h"
#include "addin/links/link_records.h"
#include "addin/parameters/parameter_loader.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/folder_aliases.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/item_lookup.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/open_items.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/session_state.h"
#include "addin/stores/folder_alias.h"
#include "addin/stores/folder_session_values.h"
#include "addin/stores/store_folders.h"

namespace qv::session {

// The folder model's lookups and the folder rights.
class SessionAssociationItemFolders : public links::AssociationFolders {
 public:
  SessionAssociationItemFolders(folders::FolderModel& model, folders::FolderRights& rights,
                                stores::FolderHelpers& helpers)
      : model_(model), rights_(rights), helpers_(helpers) {}
  std::string FolderAliasByItem(const Variant& item) override;
  Variant FolderByAlias(const std::string& first, const std::string& second) override;
  Variant FolderClassByFolder(const Variant& folder) override;
  Variant FolderClassByItem(const Variant& item) override;
  std::string AliasByFolder(const Variant& folder) override;
  bool IsChildOfSystemRoot(const Variant& folderOrItem) override;
  bool MessageCanCreate(const Variant& folder) override;

 private:
  folders::FolderModel& model_;
  folders::FolderRights& rights_;
  stores::FolderHelpers& helpers_;
};

// The store session's folders.
class SessionAssociationStoreFolders : public links::AssociationStoreFolders {
 public:
  explicit SessionAssociationStoreFolders(stores::StoreFolders& folders) : folders_(folders) {}
  Variant ResolveFolder(const Variant& folder) override;
  std::string PostingFormClass(const Variant& folder) override;

 private:
  stores::StoreFolders& folders_;
};

// modQVL.AssociationDefaults of the item wrappers.
class SessionAssociationItemDefaults : public links::AssociationItemDefaults {
 public:
  explicit SessionAssociationItemDefaults(modQVL::AssociationDefaultsProcedure& procedure) : procedure_(procedure) {}
  bool AssociationDefaults(const Variant& associationItem, const std::string& associationAlias,
                           const Variant& parent, bool defaultFields) override {
    return procedure_.AssociationDefaults(associationItem, associationAlias, parent, defaultFields);
  }

 private:
  modQVL::AssociationDefaultsProcedure& procedure_;
};

// ClientObject.MapiMessage2OutlookItem of the links' item creation.
class SessionMessageItems : public links::MessageItems {
 public:
  explicit SessionMessageItems(links::ItemCreation& creation) : creation_(creation) {}
  Variant MapiMessage2OutlookItem(const Variant& message) override {
    return creation_.MapiMessage2OutlookItem(message);
  }

 private:
  links::ItemCreation& creation_;
};

// The form controls of a window as ClientObject's lookups find them
// (addin/controls), reporting through the product's box.
class SessionAssociationWindowControls : public links::AssociationWindowControls {
 public:
  explicit SessionAssociationWindowControls(runtime::MessageBoxes& boxes) : boxes_(boxes) {}
  Variant GetControlByName(const Variant& item, const std::string& name) override;
  Variant GetControlByTag(const Variant& item, const std::string& tag, bool useLike) override;
  Variant GetControlClassByTagAndType(const Variant& controls, const std::string& tag,
                                      const std::string& type) override;

 private:
  runtime::MessageBoxes& boxes_;
};

// The loaded parameters, the accounts alias and the client's version.
class SessionAssociationSettings : public links::AssociationSettings {
 public:
  // The store session keeps the accounts alias the start-up found; it is
  // read at each call.
  SessionAssociationSettings(const parameters::LoadedParameters& loaded, const stores::FolderSessionValues& values,
                             const runtime::SessionObjects& objects)
      : loaded_(loaded), values_(values), objects_(objects) {}
  bool AllowDuplicateAssociations() override;
  bool LogFieldChanges() override;
  std::string AccountsAlias() override;
  std::string ClientVersion() override;

 private:
  const parameters::LoadedParameters& loaded_;
  const stores::FolderSessionValues& values_;
  const runtime::SessionObjects& objects_;
};

// The folder model and the companies alias as the link lists ask them.
class SessionLinkListFolders : public links::LinkListFolders, public runtime::ItemFolderAliases {
 public:
  SessionLinkListFolders(links::AssociationFolders& folders, links::AssociationSettings& settings)
      : folders_(folders), settings_(settings) {}
  bool IsChildOfSystemRoot(const Variant& folder) override { return folders_.IsChildOfSystemRoot(folder); }
  Variant FolderClassByFolder(const Variant& folder) override { return folders_.FolderClassByFolder(folder); }
  std::string CompaniesAlias() override { return settings_.AccountsAlias(); }
  std::string GetFolderAliasByItem(const Variant& item) override { return folders_.FolderAliasByItem(item); }

 private:
  links::AssociationFolders& folders_;
  links::AssociationSettings& settings_;
};

struct AssociationItemSessionParts {
  modQVL::ExecutionLog& tracer;
  runtime::SessionObjects& objects;
  runtime::SessionState& state;
  runtime::MessageBoxes& boxes;
  runtime::ItemFields& fields;
  runtime::ItemIdentity& identity;
  runtime::OpenItems& openItems;
  folders::FolderModel& folderModel;
  folders::FolderRights& folderRights;
  stores::StoreFolders& storeFolders;
  stores::FolderHelpers& folderHelpers;
  const parameters::LoadedParameters& loaded;
  const stores::FolderSessionValues& folderValues;
  // What the association defaults are made with.
  runtime::FolderAliases& aliases;
  inspectors::FolderClassesByAlias& folderClasses;
  inspectors::AssociatedFieldCopying& fieldCopying;
  inspectors::MessagePump& pump;
  // The field lists the association folders copy, the field-change
  // history, and the common save handler the rebuilt items are saved by.
  inspectors::AssociationFieldWriters& fieldLists;
  inspectors::FieldChangeHistory& history;
  inspectors::SaveHandler& save;
  // The client item of a CDO message.
  links::ItemCreation& itemCreation;
  // The session's link records, item lookup, contact linking and SafeEntryID.
  links::LinkRecords& records;
  runtime::ItemLookup& lookup;
  links::ContactLinking& linking;
  links::EntryIds& entryIds;
  // The contact lookup's folder ancestry.
  links::FolderAncestry& ancestry;
  // The user's field prefix the rebuilt link fields are named with.
  runtime::FieldPrefix& prefix;
  // The field attributes a new association item takes.
  inspectors::FieldAttributes& attributes;
};

// The association items and everything they are made with, in the order
// they are made; ClientObject answers CreateAssociationItem while they live.
struct SessionAssociationItems {
  explicit SessionAssociationItems(const AssociationItemSessionParts& parts);

  SessionAssociationItemFolders folders;
  SessionAssociationStoreFolders stores;
  modQVL::AssociationDefaultsProcedure defaultsProcedure;
  SessionAssociationItemDefaults defaults;
  SessionMessageItems messages;
  SessionAssociationWindowControls controls;
  SessionAssociationSettings settings;
  // The link lists (GetQuorvelLinks and the rest, ClientObject's members
  // for them while they live) and the one link-list rebuild of the
  // session, which every wrapper, command and linking routine asks.
  SessionLinkListFolders listFolders;
  links::LinkLists linkLists;
  links::ClientLinkLists linkListMembers;
  links::LinkListRebuild linkFields;
  links::AssociationItemCreation creation;
  links::ClientAssociationItems members{creation};
};

}  // namespace qv::session
