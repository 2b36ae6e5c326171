#pragma once
// The links' records, key fields and contact linking as the session makes
// them, once for the whole session (the contact linking holds the one
// current link source), with the session's answers to what they ask of the
// folder model and the store session, and ClientObject's AddLink over them;
// and the link rebuild as the post and document items ask it.
#include <string>

#include "addin/folders/folder_model.h"
#include "addin/inspectors/associated_field_copying.h"
#include "addin/links/client_contact_linking.h"
#include "addin/links/contact_linking.h"
#include "addin/links/key_fields.h"
#include "addin/links/link_list_rebuild.h"
#include "addin/links/link_records.h"
#include "addin/runtime/item_lookup.h"
#include "addin/stores/message_search.h"
#include "addin/links/primary_links.h"
#include "addin/runtime/event_log.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/folder_aliases.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/open_items.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/session_state.h"
#include "addin/runtime/shared_changes.h"
#include "addin/runtime/status_window.h"
#include "addin/session/association_services.h"
#include "addin/session/primary_link_services.h"
#include "addin/session/role_adapters.h"
#include "addin/stores/folder_alias.h"
#include "addin/stores/folder_conversion.h"

namespace qv::session {

// The store session's default form of a folder.
class SessionKeyFieldFolders : public links::KeyFieldFolders {
 public:
  explicit SessionKeyFieldFolders(stores::FolderHelpers& helpers) : helpers_(helpers) {}
  std::string GetFolderMessageClass(const Variant& folder) override { return helpers_.GetFolderMessageClass(folder); }

 private:
  stores::FolderHelpers& helpers_;
};

// UpdateQvLinks, the links' rebuild of an item's link fields (the one the
// association items keep).
class SessionLinkFieldsRebuild {
 public:
  explicit SessionLinkFieldsRebuild(links::LinkListRebuild& rebuild) : rebuild_(rebuild) {}
  bool UpdateQvLinks(const Variant& item, bool noSave, bool force) {
    return rebuild_.UpdateQvLinks(item, noSave, force);
  }

 private:
  links::LinkListRebuild& rebuild_;
};

struct LinkSessionParts {
  modQVL::ExecutionLog& tracer;
  runtime::SessionObjects& objects;
  // The activity word ClientObject's AddLink reads ("ImportMDB").
  runtime::SessionState& state;
  runtime::EventLog& events;
  runtime::MessageBoxes& boxes;
  runtime::StatusWindow& status;
  runtime::ItemFields& fields;
  runtime::ItemIdentity& identity;
  runtime::OpenItems& openItems;
  folders::FolderModel& folderModel;
  inspectors::FolderClassesByAlias& folderClasses;
  runtime::FolderAliases& folderAliases;
  runtime::ItemFolderAliases& itemAliases;
  stores::FolderHelpers& folderHelpers;
  stores::FolderConversion& conversion;
  // ClientObject.WriteAssociatingFields (the links' field-list copying).
  inspectors::AssociationFieldWriters& fieldWriters;
  // The CDO message of an item and the field prefix, for the primary links.
  runtime::StoreAccess& store;
  runtime::FieldPrefix& prefix;
  // The session's key-field search, for the primary links.
  stores::MessageSearch& search;
  // Items found again by EntryID, for the primary links.
  runtime::ItemLookup& lookup;
  // Other users' commits, which drop what a run of links keeps.
  const runtime::SharedChanges* sharedChanges;
};

// The links' parts, in the order they are made.
struct SessionLinks {
  explicit SessionLinks(const LinkSessionParts& parts);
  SessionLinks(const SessionLinks&) = delete;
  SessionLinks& operator=(const SessionLinks&) = delete;

  SessionKeyFieldFolders folders;
  SessionEntryIds entryIds;
  SessionMessagePump pump;
  links::LinkRecords records;
  links::KeyFields keyFields;
  links::ContactLinking linking;
  // The linking role every part above the links is handed.
  SessionItemLinking itemLinking;
  // ClientObject's AddLink, while the session lives.
  links::ClientContactLinking members;
  // The primary links (the contact linking's AddPrimaryLinks) and
  // ClientObject's GetPrimaryKeys and AddPrimaryLinks over them.
  SessionPrimaryKeyFolders primaryFolders;
  links::PrimaryLinks primary;
  links::ClientPrimaryLinks primaryMembers;
};

}  // namespace qv::session
