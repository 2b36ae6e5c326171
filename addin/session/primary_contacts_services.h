#pragma once
// The primary contacts of an item (ClientObject.GetPrimaryContactsFromItem)
// as the session makes them once: the folder model's aliases and classes, a
// class of a pair only when its two associations are the pair, the
// session's companies alias, and the links' records and contact linking.
#include <string>

#include "addin/folders/folder_model.h"
#include "addin/links/client_primary_contacts.h"
#include "addin/links/contact_linking.h"
#include "addin/links/key_fields.h"
#include "addin/links/link_records.h"
#include "addin/links/primary_contacts.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/item_lookup.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/status_window.h"
#include "addin/session/association_services.h"
#include "addin/stores/folder_session_values.h"

namespace qv::session {

class SessionPrimaryContactFolders : public links::PrimaryContactFolders {
 public:
  SessionPrimaryContactFolders(folders::FolderModel& model, const stores::FolderSessionValues& values)
      : model_(model), values_(values) {}
  std::string AliasByFolder(const Variant& folder) override { return model_.GetAliasByFolder(folder); }
  // Both aliases must be the class's associations (in either order).
  Variant PairClass(const std::string& first, const std::string& second) override;
  std::string CompaniesAlias() override { return values_.AccountsAlias.empty() ? "Companies" : values_.AccountsAlias; }

 private:
  folders::FolderModel& model_;
  const stores::FolderSessionValues& values_;
};

struct PrimaryContactParts {
  modQVL::ExecutionLog& tracer;
  const runtime::SessionObjects& objects;
  folders::FolderModel& folderModel;
  inspectors::FolderClassesByAlias& folderClasses;
  const stores::FolderSessionValues& folderValues;
  links::LinkRecords& records;
  runtime::ItemLookup& lookup;
  links::ContactLinking& linking;
  runtime::ItemFields& fields;
  runtime::ItemIdentity& identity;
  links::EntryIds& entryIds;
  runtime::StatusWindow& status;
  runtime::MessageBoxes& boxes;
};

struct SessionPrimaryContacts {
  explicit SessionPrimaryContacts(const PrimaryContactParts& parts)
      : folders(parts.folderModel, parts.folderValues),
        pump(parts.tracer, parts.objects, parts.status),
        contacts({folders, parts.folderClasses, parts.records, parts.lookup, parts.linking, parts.fields,
                  parts.identity, parts.entryIds, pump, parts.tracer}),
        members(contacts, parts.boxes) {}
  SessionPrimaryContacts(const SessionPrimaryContacts&) = delete;
  SessionPrimaryContacts& operator=(const SessionPrimaryContacts&) = delete;

  SessionPrimaryContactFolders folders;
  SessionMessagePump pump;
  links::PrimaryContacts contacts;
  // ClientObject.GetPrimaryContactsFromItem, while the session lives.
  links::ClientPrimaryContacts members;
};

}  // namespace qv::session
