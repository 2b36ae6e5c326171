#pragma once
// The primary items of a contact-type item - its company, its parent - as
// its primary key fields name them ("qvPrimary<Singular>EntryID",
// "qvPrimary<Singular>SearchKey", "qvParentSearchKey"): GetPrimaryKeys turns
// the fields back into items, putting a stale EntryID right on the way, and
// AddPrimaryLinks links another item to all of them at once (an item opened
// from a contact is linked to the contact's company too).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "addin/links/client_contact_linking.h"
#include "addin/links/contact_linking.h"
#include "addin/links/link_records.h"
#include "addin/links/primary_linker.h"
#include "addin/parameters/client_object_members.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/field_prefix.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/item_lookup.h"
#include "addin/runtime/session_state.h"
#include "addin/runtime/store_access.h"
#include "addin/stores/message_search.h"
#include "platform/automation/variant.h"

namespace qv::links {

// How the association folder of two folders marks its keys.
struct PrimaryPairMarks {
  // False when no association folder joins exactly these two folders.
  bool joined = false;
  bool associatedKeyIsPrimary = false;
  bool associatingKeyIsPrimary = false;
  // The class's two associations, in its order.
  std::string firstAssociation;
  std::string secondAssociation;
};

// What the primary links ask of the folder model.
class PrimaryKeyFolders {
 public:
  virtual ~PrimaryKeyFolders() = default;
  // The alias of the item's folder; empty outside the folder set.
  virtual std::string GetFolderAliasByItem(const Variant& item) = 0;
  // The client folder of the alias; Nothing without one.
  virtual Variant GetFolderByAlias(const std::string& alias) = 0;
  // The association folder whose two associations are the two aliases, in
  // either order.
  virtual PrimaryPairMarks PairMarks(const std::string& alias1, const std::string& alias2) = 0;
};

struct PrimaryLinksNeighbours {
  runtime::ItemFields& fields;
  // The CDO message of an item.
  runtime::StoreAccess& store;
  LinkRecords& records;
  // Items found again by their EntryID.
  runtime::ItemLookup& lookup;
  // AddLink, through ClientObject's entry (ClientAddLink).
  ContactLinking& linking;
  const runtime::SessionState& state;
  PrimaryKeyFolders& folders;
  // FindMessageByKeyField of one folder's items.
  stores::MessageSearch& search;
  runtime::FieldPrefix& prefix;
  modQVL::ExecutionLog& tracer;
};

// One primary item and the name of the key field that named it.
struct PrimaryItem {
  std::string field;
  Variant item;
};

// Answers the contact linking's AddPrimaryLinks while it lives.
class PrimaryLinks : public PrimaryLinker {
 public:
  explicit PrimaryLinks(const PrimaryLinksNeighbours& neighbours);
  ~PrimaryLinks() override;
  PrimaryLinks(const PrimaryLinks&) = delete;
  PrimaryLinks& operator=(const PrimaryLinks&) = delete;

  // ClientObject.GetPrimaryKeys: the items the item's primary key fields
  // name, in the order of its fields. Read through the item's CDO message:
  // a text field named like prefix + "Primary*" or prefix +
  // "ParentSearchKey*" (any case) with a value is an "EntryID;StoreID", an
  // EntryID in the message's store, or a search key looked up in the folder
  // it names ("Companies" for "qvPrimaryCompanySearchKey", the folder above
  // the item's for "qvParentSearchKey"). An item found by search key puts
  // its current EntryID into the stale EntryID field (not saved). An item
  // enters only when the association folder of its folder and the item's
  // marks the pair primary. Without a CDO message the item's text user
  // properties "qvPrimary*" are read, by EntryID only. Failing steps are
  // passed over.
  std::vector<PrimaryItem> GetPrimaryKeys(const Variant& item);
  // The same as a Collection keyed by field name.
  Variant GetPrimaryKeysCollection(const Variant& item);

  // ClientObject.AddPrimaryLinks(target, source): the target (a wrapper
  // "cls..." stands for its item) is linked (ClientObject.AddLink) to each
  // primary item of the source it does not link yet; a wrapper is marked
  // changed (ItemChanged) for each link made.
  void AddPrimaryLinks(const Variant& target, const Variant& source) override;

 private:
  std::vector<PrimaryItem> KeysOfMessage(const Variant& item, const Variant& message);
  std::vector<PrimaryItem> KeysOfProperties(const Variant& item);
  Variant FindBySearchKey(const Variant& item, const Variant& message, const std::string& name);
  void RepairEntryId(const Variant& item, const std::string& name, const std::string& value,
                     const std::string& searchKeyName, const Variant& found);
  bool PairIsPrimary(const Variant& found, const std::string& ownAlias);
  std::string Prefix();

  PrimaryLinksNeighbours n_;
};

// ClientObject.GetLinkItemByIndex(oItem, nIndex): the item of entry nIndex
// (1-based) of the item's Outlook Links; Nothing for no such entry or any
// failure.
Variant GetLinkItemByIndex(const Variant& item, std::int32_t index);

// ClientObject's GetPrimaryKeys, AddPrimaryLinks and GetLinkItemByIndex
// (family "links.primary"), added to the session's member table by
// RegisterMembers.
inline constexpr const char* kPrimaryLinksFamily = "links.primary";

class ClientPrimaryLinks {
 public:
  explicit ClientPrimaryLinks(PrimaryLinks& links);
  ~ClientPrimaryLinks();
  // Adds the family to the session's member table; its members reach
  // what this object was made over for as long as it lives.
  void RegisterMembers(client_object::MemberTableBuilder& members) const;
  ClientPrimaryLinks(const ClientPrimaryLinks&) = delete;
  ClientPrimaryLinks& operator=(const ClientPrimaryLinks&) = delete;

 private:
  std::shared_ptr<PrimaryLinks*> links_;
};

}  // namespace qv::links
