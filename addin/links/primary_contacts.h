#pragma once
// ClientObject.GetPrimaryContactsFromItem: the contacts that belong to an
// item through its links. The item's primary items are its linked items
// whose folder holds the primary side of an association with "Contacts"
// (its company, say) and, for an item never saved (or when forced), the
// accounts its linked items name in their company key fields, which the
// item is then linked to. The contacts linked to those primary items come
// back as an in-memory table sorted by name, and can fill a list control:
// the command-bar lists tagged "Contacts" and "Recipients", a form's list.
//
// Where it differs from the first design of this operation:
// - a failure that ends the gathering early is reported (the table then
//   holds the rows made until then), never passed off as a complete answer;
// - each row carries the contact's last and first name;
// - any number of primary items and new links is taken.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "addin/inspectors/association_neighbours.h"
#include "addin/inspectors/folder_classes_by_alias.h"
#include "addin/links/contact_linking.h"
#include "addin/links/key_fields.h"
#include "addin/links/link_records.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/item_lookup.h"
#include "platform/ado/recordset.h"
#include "platform/automation/error.h"
#include "platform/automation/variant.h"

namespace qv::links {

// The table's fields, in order (each text of the width given).
inline constexpr const char* kPrimaryContactFields[] = {"FullName", "FileAs",   "EntryID",     "StoreID",
                                                        "LastName", "FirstName", "EmailAddress"};
inline constexpr long kPrimaryContactWidths[] = {255, 255, 512, 512, 255, 255, 255};
inline constexpr const char* kPrimaryContactsAlias = "Contacts";

// The folder model as the gathering asks it.
class PrimaryContactFolders {
 public:
  virtual ~PrimaryContactFolders() = default;
  // GetAliasByFolder: "" for a folder outside the folder set.
  virtual std::string AliasByFolder(const Variant& folder) = 0;
  // The association folder class that joins the two aliases, in either
  // order; Nothing when there is none.
  virtual Variant PairClass(const std::string& first, const std::string& second) = 0;
  // The session's companies alias ("Companies", else "Accounts").
  virtual std::string CompaniesAlias() = 0;
};

struct PrimaryContactsNeighbours {
  PrimaryContactFolders& folders;
  // The clsFolder of one alias; Nothing when there is none.
  inspectors::FolderClassesByAlias& folderClasses;
  LinkRecords& records;
  // Items found again by their EntryID.
  runtime::ItemLookup& lookup;
  ContactLinking& linking;
  runtime::ItemFields& fields;
  runtime::ItemIdentity& identity;
  EntryIds& entryIds;
  inspectors::MessagePump& pump;
  modQVL::ExecutionLog& tracer;
};

struct PrimaryContactsRequest {
  Variant item = Variant::Nothing();
  // The list control, or a control wrapper ("cls...") of it whose Tag takes
  // a Collection of "name;EntryID;StoreID" keys; Nothing for none.
  Variant controlClass = Variant::Nothing();
  // One more field of the table, unless it is "FullName" (any case).
  std::string sortBy = "FullName";
  // Link the accounts named by the linked items even when the item was
  // saved before.
  bool forceLink = false;
};

struct PrimaryContactsResult {
  // Never null: a table never opened (no fields) when none was built.
  std::shared_ptr<ado::Recordset> table;
  // What ended the gathering early; the table holds what was gathered.
  std::optional<AutomationError> failure;
};

class PrimaryContacts {
 public:
  explicit PrimaryContacts(const PrimaryContactsNeighbours& neighbours) : n_(neighbours) {}

  // Traced as "ClientObject" / "GetPrimaryContactsFromItem".
  PrimaryContactsResult GetPrimaryContactsFromItem(const PrimaryContactsRequest& request);

 private:
  class Run;

  PrimaryContactsNeighbours n_;
};

}  // namespace qv::links
