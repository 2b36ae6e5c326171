#pragma once
// clsMailItem's own behaviour: the linking a mail window does as it opens
// (a received mail linked to its contacts, the queued items linked to a new
// mail, the primary links of the item it was opened from, the outgoing
// links), Check Names for a mail with recipients, the offer to file a linked
// mail (AskCopy), the filing of a sent mail of the e-mail folder when it is
// saved, the folder the sent copy goes to, and its own property-change,
// Write, Send and Close steps. docs/addin/items.md, "The mail wrapper".
#include <optional>
#include <string>

#include "addin/items/item_class_behaviour.h"
#include "addin/items/mail_item_neighbours.h"

namespace qv::items {

class MailItemBehaviour : public ItemClassBehaviour {
 public:
  explicit MailItemBehaviour(const MailItemNeighbours& neighbours) : n_(neighbours) {}

  void PrepareOpen(ItemWrapper& wrapper) const override;
  void AfterSetAssociated(ItemWrapper& wrapper) const override;
  void AfterAssociatedOpen(ItemWrapper& wrapper) const override;
  void OpenDone(ItemWrapper& wrapper) const override;
  // The mail notes its changes itself: the answer is always False, so the
  // common road adds nothing.
  bool NotesChange(ItemWrapper& wrapper, const std::string& name, bool custom) const override;
  std::optional<bool> OwnWrite(ItemWrapper& wrapper) const override;
  void Send(ItemWrapper& wrapper) const override;
  void Close(ItemWrapper& wrapper) const override;

 private:
  // A mail being written: never stored but already linked, or stored and
  // not sent.
  bool BeingComposed(ItemWrapper& wrapper) const;
  void LinkIncomingOnOpen(ItemWrapper& wrapper) const;
  void LinkQueuedItems(ItemWrapper& wrapper) const;
  void LinkOutgoingOnOpen(ItemWrapper& wrapper) const;
  void CheckNames(ItemWrapper& wrapper) const;
  void CustomPropertyChange(ItemWrapper& wrapper) const;
  void PropertyChange(ItemWrapper& wrapper, const std::string& name) const;
  void RecordSentCopyFolder(ItemWrapper& wrapper) const;

  MailItemNeighbours n_;
};

}  // namespace qv::items
