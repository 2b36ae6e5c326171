#pragma once
// What a new item owes the item it was made from (clsGeneral's association
// helpers): links, key fields, the company name and the fields the folder
// classes define for the pair; for an association item, the names and
// EntryIDs of the two entities it joins. The item wrappers call them from
// their Open and Write events.
#include <string>

#include "addin/inspectors/association_creation.h"
#include "addin/inspectors/association_neighbours.h"
#include "addin/inspectors/item_linking.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/field_prefix.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "platform/automation/collection.h"
#include "platform/automation/variant.h"

namespace qv::inspectors {

// The messages of the association helpers (exclamation, OK, "Quorvel").
inline constexpr const char* kUnableToSaveExistingItem = "Unable to save the existing item!";
inline constexpr const char* kAssociatingItemNotSaved =
    "Cannot create a New Association until the Associating Item has been saved!";
inline constexpr const char* kInvalidAssociationForm =
    "The Association form appears to be invalid! Please contact your System Administrator.";
// The buttons of the association form, one per side.
inline constexpr const char* kAssociatingEntityButton = "cmdAssociatingEntity";
inline constexpr const char* kAssociatedEntityButton = "cmdAssociatedEntity";

struct AssociationHelperNeighbours {
  AssociationCreation& creation;
  // The client's Application (the user's default folders).
  runtime::SessionObjects& objects;
  runtime::ItemIdentity& identity;
  runtime::FieldPrefix& prefix;
  FolderViewActivation& activation;
  SystemFolderAliasMap& systemAliases;
  FolderClassesByAlias& folderClasses;
  AssociationLinks& links;
  // The item a new item was opened from linked into it, with its primary
  // items, unless it is linked already.
  ItemLinking& linking;
  AssociationItems& associationItems;
  AssociationFormControls& controls;
  AssociatedFieldCopying& fieldCopying;
  SaveHandler& save;
  UserPropertyWriter& properties;
  MessagePump& pump;
  runtime::MessageBoxes& boxes;
  modQVL::ExecutionLog& tracer;
};

class AssociationHelpers {
 public:
  explicit AssociationHelpers(const AssociationHelperNeighbours& neighbours) : n_(neighbours) {}

  // A new item opened from another item (`associated`) takes over that
  // item's data; True to go on opening, False to cancel the open. Nothing is
  // taken over without an opening item, while the window was opened from a
  // folder view, or for an item already stored. An opening item not stored
  // yet is saved first ("Unable to save the existing item!" and False when it
  // stays unsaved); from then on failing steps are passed over. Then: the
  // custom fields (when the alias's class asks) and the default fields are
  // copied; a contact opening item is linked into the new item (with its
  // primary links, as the folder classes of the pair say), a journal entry
  // gets the contact's CompanyName as Companies when it has none; a new
  // item still without EntryID gets the opening item's EntryID in the pair's
  // AssociatedKeyField. A failure before the opening item was saved cancels
  // the open without a message.
  bool CommonAssociatedOpenEvent(const Variant& associated, const Variant& item, const Variant& wrapper);

  // Prepares an association item's window: an existing item enables the two
  // entity buttons only while it has fewer than two links; a new one without
  // an opening item disables both; with an opening item, that item is saved
  // first when it names something, its EntryID goes into Account and its
  // default field and EntryID into the entity properties of its side, whose
  // button is disabled. False (the open is cancelled) after the messages for
  // an unsaved opening item or a form without either button, and after any
  // other failure ("AssociationItemOpen - ...").
  bool AssociationItemOpen(const Variant& wrapper, const Variant& associationItem, const Variant& associated);

  // Names the association item after its two entities: FileAs becomes
  // "<associating entity> to <associated entity>" (and "<prefix>Association"
  // when the item has it), the four entity and relationship properties being
  // made first when missing. A failure is shown ("AssociationRelationship -
  // ...").
  void AssociationRelationship(const Variant& associationItem);

  // At the writes of a new item: its pending association is made, an item
  // with Outlook links gets its search key in "<prefix>SearchKey", its
  // wrapper's entry (and the wrapper) move from the temporary ID to the
  // item's EntryID once it has one (the temporary ID stays until then) and,
  // with `controls`, the view controls of its form are refreshed unless a
  // closing action is pending. Nothing for a wrapper that has its EntryID
  // already. Silent.
  void WriteNewItemID(const Variant& wrapper, const Variant& item, Collection& open, const Variant& controls);

  // A new contact opened from another item gets its pending association. A
  // failure is shown ("WriteItem - ...").
  void WriteItem(const Variant& wrapper, const Variant& item, const Variant& associated);

  // Links `item` (of folder alias `alias`) into `associated` (of alias
  // `associatedAlias`); into a contact-type association item it writes the
  // entity of the side `alias` is on. A failure is shown ("AssociationLink -
  // ...").
  void AssociationLink(const Variant& associated, const Variant& item, const std::string& associatedAlias,
                       const std::string& alias);

 private:
  std::string Prefix();
  std::string AliasOfDefaultFolder(const Variant& item);
  bool IsNew(const Variant& item);
  void Save(const Variant& item);
  void EnableButton(const Variant& wrapper, const char* name, bool enabled);
  void TakeOverLinks(const Variant& associated, const Variant& item, const std::string& alias,
                     const std::string& associatedAlias, bool skipping);

  AssociationHelperNeighbours n_;
};

}  // namespace qv::inspectors
