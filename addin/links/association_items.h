#pragma once
// ClientObject.CreateAssociationItem, the one entry for joining two items:
// an association item (a contact-type item in the association folder of the
// pair) is created, found again or given, filled with both sides' names and
// keys and the fields the folder class copies, and the keys it implies are
// written on the two items; where the pair has no association folder the
// two items are linked directly (DirectItemLinking).
#include <string>

#include "addin/inspectors/associated_field_copying.h"
#include "addin/inspectors/association_neighbours.h"
#include "addin/inspectors/folder_classes_by_alias.h"
#include "addin/inspectors/item_close.h"
#include "addin/inspectors/write_event_handler.h"
#include "addin/links/association_field_changes.h"
#include "addin/links/association_item_neighbours.h"
#include "addin/links/contact_linking.h"
#include "addin/links/key_fields.h"
#include "addin/links/direct_item_links.h"
#include "addin/links/link_records.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/open_items.h"
#include "addin/runtime/session_state.h"
#include "platform/automation/variant.h"

namespace qv::links {

// The operation marker while an association is made.
inline constexpr const char* kFastLinkMode = "Fast Link";

// The properties of an association item (fixed names, as the link fields).
inline constexpr const char* kAssociatingEntityField = "qvAssociatingEntity";
inline constexpr const char* kAssociatingEntryIdField = "qvAssociatingEntryID";
inline constexpr const char* kAssociatingSearchKeyField = "qvAssociatingSearchKey";
inline constexpr const char* kAssociatedEntityField = "qvAssociatedEntity";
inline constexpr const char* kAssociatedEntryIdField = "qvAssociatedEntryID";
inline constexpr const char* kAssociatedSearchKeyField = "qvAssociatedSearchKey";

struct AssociationItemNeighbours {
  AssociationFolders& folders;
  // GetFolderClassByAlias: the class of one alias or the association class
  // that joins two.
  inspectors::FolderClassesByAlias& folderClasses;
  AssociationStoreFolders& stores;
  AssociationItemDefaults& defaults;
  MessageItems& messages;
  AssociationWindowControls& controls;
  AssociationLinkFields& linkFields;
  // The field attributes of the association folder, for an association
  // item made here.
  inspectors::FieldAttributes& attributes;
  AssociationSettings& settings;
  LinkRecords& records;
  // AddLink (the session's one contact linking) and SafeEntryID.
  ContactLinking& linking;
  EntryIds& entryIds;
  // IsAncestorFolder, for the direct links.
  FolderAncestry& ancestry;
  inspectors::AssociationFieldWriters& fieldLists;
  // clsFieldChange.WriteFieldChanges, for the association's own history.
  inspectors::FieldChangeHistory& history;
  // GetItemClassFromItem: the wrapper of an item open in a window.
  runtime::OpenItems& openItems;
  runtime::ItemFields& fields;
  runtime::ItemIdentity& identity;
  // The standard error report of the Tag reader (GetValueFromDelim).
  runtime::MessageBoxes& boxes;
  // The current-operation marker (ActivityState).
  runtime::SessionState& state;
  modQVL::ExecutionLog& tracer;
};

class AssociationItemCreation : public inspectors::AssociationItems {
 public:
  explicit AssociationItemCreation(const AssociationItemNeighbours& neighbours);

  // Joins request.associating (A) and request.associated (B), traced as
  // "ClientObject" / "CreateAssociationItem". Answers the association item
  // (created, found or given), or Nothing: without B, when the items were
  // linked directly, when the association folder refuses new items, and
  // for a check that finds none. request.wrapper is replaced by the open
  // wrapper of the association item (Nothing when none), then, after the
  // contacts' cross-links, by A's. Shows nothing and raises nothing; the
  // operation marker holds "Fast Link" meanwhile and what it held before
  // afterwards.
  Variant CreateAssociationItem(inspectors::AssociationItemRequest& request) override;

 private:
  struct Call;
  void Join(Call& call);
  void FillAssociation(Call& call);
  void WritePrimaryKey(Call& call);
  void CrossLinkContacts(Call& call);
  Variant ObtainAssociation(Call& call);
  // Whether the filling copies the default fields the defaults would copy
  // into the association item, so that the defaults may leave them out.
  bool FillCopiesDefaultFields(const Call& call);

  bool HasField(const Variant& item, const std::string& name);
  std::string FieldText(const Variant& item, const std::string& name);
  Variant WrapperOf(const Variant& item);
  // The item's SafeEntryID, kept in `kept` once it is found.
  std::string StoredId(std::string& kept, const Variant& item);

  AssociationItemNeighbours n_;
  DirectItemLinking direct_;
  // The field-change record of an association made without a window.
  AssociationFieldChanges fieldChanges_;
};

// The Restrict filter that finds the association of two EntryIDs stored
// either way round (apostrophes in a value doubled).
std::string AssociationPairFilter(const std::string& first, const std::string& second);

}  // namespace qv::links
