#pragma once
// What the document wrapper's own behaviour (clsDocumentItem) asks of the
// session: the links it makes (to the item a new document was opened from,
// its primary items, the recipients' contacts, the link fields) and the
// association with the current user's entry.
#include <string>

#include "addin/inspectors/item_linking.h"
#include "addin/items/association_wrapper_neighbours.h"
#include "addin/links/entry_ids.h"
#include "platform/automation/variant.h"

namespace qv::items {

class DocumentItemLinks {
 public:
  virtual ~DocumentItemLinks() = default;
  // The wrapper's item linked to the contacts of its recipients
  // (ClientObject.LinkRecipients).
  virtual void LinkRecipients(const Variant& wrapper) = 0;
  // The link fields rebuilt (UpdateQvLinks); the wrapper stands for its item.
  virtual void UpdateQvLinks(const Variant& wrapper, bool noSave, bool force) = 0;
  // The item's body emptied through its safe item.
  virtual void ClearBody(const Variant& item) = 0;
};

class DocumentItemUsers {
 public:
  virtual ~DocumentItemUsers() = default;
  // "Link Users to {<alias>}" (False when missing; not created).
  virtual bool LinkUsersTo(const std::string& alias) = 0;
  // The current user's entry in the Users folder; Nothing when none.
  virtual Variant CurrentUser() = 0;
  // ClientObject.CreateAssociationItem(item, user): no association item
  // given, saved, updated when it exists, no wrapper, not a check, the key
  // field written.
  virtual void AssociateWithUser(const Variant& item, const Variant& user) = 0;
};

struct DocumentItemNeighbours {
  DocumentItemLinks& links;
  // The item a new document was opened from, and its primary items, linked
  // into the document.
  inspectors::ItemLinking& linking;
  // The item's EntryID (empty for an item never stored).
  links::EntryIds& entryIds;
  DocumentItemUsers& users;
  // Whether the item's window shows the client's form design.
  FormDesignMode& design;
};

}  // namespace qv::items
