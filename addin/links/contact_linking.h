#pragma once
// modQuorvel.AddLink: a contact linked into another item, and the current
// link source, the item being linked while AddLink runs. A contact-type
// target (a contact, company, user or association item) keeps the link in
// its link recordset and link list only: the Outlook Links entry that makes
// the change heard is added and taken away again. Any other target keeps the
// Outlook Links entry and, when no window has it open, takes the key fields
// of the contact. AddPrimaryLinks, which links an item to a contact's
// primary items, is handed on to the primary links. Nothing is saved.
#include <optional>
#include <string>

#include "addin/inspectors/association_neighbours.h"
#include "addin/links/key_fields.h"
#include "addin/links/link_records.h"
#include "addin/links/primary_linker.h"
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
  // AddLink for a source the caller has just looked for among the ids the
  // target's links store (EntryID against EntryID) and not found: a target
  // that is no contact-type item is not asked again. A contact-type target,
  // whose links are its rows, is asked as by AddLink.
  LinkUpdate AddLinkNotLinked(const Variant& target, const Variant& source);
  // AddLink for a stored source whose SafeEntryID the caller holds
  // (`sourceId`, asked of the same source): it is not asked again. An empty
  // id is asked as by AddLink.
  LinkUpdate AddLinkOfId(const Variant& target, const Variant& source, const std::string& sourceId);

  // The item AddLink is linking, from just before it touches the target's
  // links until it returns; Nothing at all other times.
  const Variant& CurrentLinkSource() const { return source_; }

  // AddPrimaryLinks(target, source), answered by the primary links the
  // session makes over this linking (nothing before they exist).
  void AddPrimaryLinks(const Variant& target, const Variant& source) {
    if (primary_) primary_->AddPrimaryLinks(target, source);
  }
  // A run of links into one item begins or ends: the key fields keep what
  // they learn of the item's folder until it ends (KeyFields::BeginRun).
  void BeginRun() { n_.keyFields.BeginRun(); }
  void EndRun() { n_.keyFields.EndRun(); }

  // The primary links, as they come and go.
  void UsePrimaryLinks(PrimaryLinker* primary) { primary_ = primary; }

 private:
  LinkUpdate Add(const Variant& target, const Variant& source, bool askLinked, const std::string* knownId = nullptr);
  // `sourceId`: the source's SafeEntryID when the caller asked for it.
  LinkUpdate LinkInto(const Variant& item, const Variant& source,
                      const std::optional<std::string>& sourceId = std::nullopt);
  void TakeBackOutlookLink(const Variant& item, const Variant& source, std::int32_t countBefore);

  ContactLinkingNeighbours n_;
  Variant source_ = Variant::Nothing();
  PrimaryLinker* primary_ = nullptr;
};

}  // namespace qv::links
