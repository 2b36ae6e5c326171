#pragma once
// What a wrapper class adds to the item wrappers' common road: one hook per
// place where a class does more than the contract (its preparations before
// the shared opening, which property changes it hands on, its work around the
// shared write, its Send, its AttachmentAdd and its Close). The defaults are
// the contract's own behaviour - nothing added - and a class whose own
// behaviour is not built keeps them. A class's behaviour is a stateless
// object of its own file, named in its row of ItemWrapperKinds(); what it
// keeps between events lives in the wrapper's members.
#include <string>

#include "platform/automation/variant.h"

namespace qv::items {

class ItemWrapper;

class ItemClassBehaviour {
 public:
  virtual ~ItemClassBehaviour() = default;
  // Open: the class's own preparations of the item, after the KillItem
  // test and before SetAssociated.
  virtual void PrepareOpen(ItemWrapper&) const {}
  // PropertyChange and CustomPropertyChange: whether the change, once noted
  // (ItemChanged, LogFieldChanges), goes on to the shared property-change
  // handler.
  virtual bool HandsChangeOn(ItemWrapper&, const std::string&) const { return true; }
  // Write, for an item the write handles, after the right to change it was
  // found: the class's first-save associations and links before the shared
  // write. Raising cancels nothing; the step is passed over.
  virtual void BeforeSharedWrite(ItemWrapper&) const {}
  // Write: the class's work after its shared write steps (the link fields
  // rewritten, the tab pages refreshed ...), before ItemChanged and NewItem
  // are lowered.
  virtual void AfterSharedWrite(ItemWrapper&) const {}
  // Send: the class's own sending work, after the window wrapper was told
  // and the shared send handler ran.
  virtual void Send(ItemWrapper&) const {}
  // AttachmentAdd, of the classes that hear it.
  virtual void AttachmentAdd(ItemWrapper&, const Variant&) const {}
  // Close: the class's own closing work, after the common core and before
  // the wrapper ends (CloseItem).
  virtual void Close(ItemWrapper&) const {}
};

// The contract's behaviour: nothing added.
const ItemClassBehaviour& CommonClassBehaviour();

}  // namespace qv::items
