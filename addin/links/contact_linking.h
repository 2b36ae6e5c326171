#pragma once
// modQuorvel.AddLink: a contact linked into another item, and the current
// link source, the item being linked while AddLink runs. A contact-type
// target (a contact, company, user or association item) keeps the link in
// its link recordset and link list only: the Outlook Links entry that makes
// the change heard is added and taken away again. Any other target keeps the
// Outlook Links entry and, when no window has it open, takes the key fields
// of the contact. Also AddPrimaryLinks, which links an item to a contact's
// primary items. Nothing is saved.
#include <string>

#include "addin/inspectors/association_neighbours.h"
#include "addin/links/key_fields.h"
#include "addin/links/link_records.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/open_items.h"
#include "platform/automation/variant.h"

namespace qv::links {

// The EventManager word that makes an item's wrapper stand back from the
// property changes the system makes itself.
inline constexpr const char* kNoPropertyChange = "no propertychange";

struct ContactLinkingNeighbours {
  LinkRecords& records;
  KeyFields& keyFields;
  // SafeEntryID of the contact.
  EntryIds& entryIds;
  // The wrapper an item is open in (GetItemClassFromItem).
  runtime::OpenItems& openItems;
  // modQVL.DoEvents, run once while the wrapper stands back.
  inspectors::MessagePump& pump;
  modQVL::ExecutionLog& tracer;
};

class ContactLinking {
 public:
  explicit ContactLinking(const ContactLinkingNeighbours& neighbours) : n_(neighbours) {}
  ContactLinking(const ContactLinking&) = delete;
  ContactLinking& operator=(const ContactLinking&) = delete;

  // AddLink(target, source), traced as "modQuorvel" / "AddLink". A wrapper
  // ("cls...") as the target stands for its item. Only a contact source
  // (message class "IPM.Contact*") that the target does not link yet is
  // linked. A contact-type target (type name "Contact*") gets the row and the
  // key (AddLinkByID); the Outlook Links entry added for it is removed again
  // - the entry of the source, never another - while its open wrapper's
  // EventManager reads "no propertychange" (put back on every path), and the
  // message pump runs once. Answers what became of the link recordset for a
  // contact-type target (StoredLinksUnreadable: nothing was linked), Changed
  // for another target once the link is made, else Unchanged.
  LinkUpdate AddLink(const Variant& target, const Variant& source);

  // The item AddLink is linking, from just before it touches the target's
  // links until it returns; Nothing at all other times.
  const Variant& CurrentLinkSource() const { return source_; }

  // AddPrimaryLinks(target, source): the target (or a wrapper's item) is
  // linked to each primary item the source names in its text user
  // properties "qvPrimary*" ("EntryID;StoreID" or an EntryID of the root
  // folder's store) that it does not link yet; a wrapper given is marked
  // changed for each link. Failing steps are passed over.
  void AddPrimaryLinks(const Variant& target, const Variant& source);

 private:
  LinkUpdate LinkInto(const Variant& item, const Variant& source);
  void TakeBackOutlookLink(const Variant& item, const Variant& source, std::int32_t countBefore);

  ContactLinkingNeighbours n_;
  Variant source_ = Variant::Nothing();
};

}  // namespace qv::links
