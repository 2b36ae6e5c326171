#pragma once
// The contact links a new appointment or task gets as its window opens
// (ThisOutlookSession's LinkNewItemFromContacts): the item routing calls it
// just before it wraps an appointment or task that is no public copy. A new
// item made from the contacts selected in a folder window (its body names
// "Full Name" or "E-mail") links each of them, takes them as recipients and
// takes their primary links; a new item that already carries Outlook links
// takes the primary links of each linked item.
#include "addin/inspectors/association_neighbours.h"
#include "addin/inspectors/contact_recipients.h"
#include "addin/inspectors/item_linking.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/session_objects.h"
#include "platform/automation/variant.h"

namespace qv::inspectors {

struct NewItemContactLinkNeighbours {
  runtime::SessionObjects& objects;
  runtime::ItemIdentity& identity;
  // A contact becomes a link of the item (AddLink), and the item links
  // every primary item of the contact (AddPrimaryLinks).
  ItemLinking& linking;
  ContactRecipients& recipients;
  // The guarded message pump (association_neighbours.h), run without a
  // caller after a recipient was added.
  MessagePump& pump;
  modQVL::ExecutionLog& tracer;
};

class NewItemContactLinks {
 public:
  explicit NewItemContactLinks(const NewItemContactLinkNeighbours& neighbours) : n_(neighbours) {}

  // A stored item, or one without a Body, is left alone. When the body (read
  // through the safe item) is like "*Full Name*" or "*E-mail*": each contact
  // item of the active explorer's selection, in order, is linked into the
  // item, becomes its recipient (not for a mail item; only a contact whose
  // safe contact gives an e-mail address, and only when the item has
  // Recipients; messages are pumped after it) and gives the item its primary
  // links; other selected items are passed over. Otherwise each item of the
  // item's Outlook Links gives it its primary links. Every step that fails
  // is passed over.
  void LinkNewItemFromContacts(const Variant& item);

 private:
  void LinkSelectedContacts(const Variant& item);
  void LinkPrimaryOfLinks(const Variant& item);

  NewItemContactLinkNeighbours n_;
};

}  // namespace qv::inspectors
