#pragma once
// Registering item wrappers in the open-wrapper collection and the small
// operations that reach a wrapper through its item: clearing its changed
// flag and switching its event mode. The item-window routing registers every
// wrapper it creates here before binding it to its item.
#include <string>

#include "addin/inspectors/open_wrappers.h"
#include "addin/runtime/deferred_action_neighbours.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "platform/automation/collection.h"

namespace qv::inspectors {

class OpenWrapperRegistry : public runtime::ItemChanges {
 public:
  OpenWrapperRegistry(InspectorSession& session, runtime::ItemIdentity& identity, runtime::SessionObjects& objects,
                      runtime::MessageBoxes& boxes, modQVL::ExecutionLog& tracer)
      : session_(session), identity_(identity), objects_(objects), boxes_(boxes), tracer_(tracer) {}

  // Adds the wrapper (or item) under the key. An empty key is made from the
  // entry: a wrapper ("cls...") bound to a stored item gets its item's
  // EntryID, one not bound yet (or bound to a new item) the number of entries
  // before the addition, or the next number not in use; an appointment or
  // task item its own EntryID. A key already present is taken over by the new
  // entry, at the earlier one's position, and the earlier wrapper is shut
  // down: the window of that item now belongs to the new one. Any other
  // failure is shown in the standard form ("AddItemToInspectorCollection -
  // ..."). Returns the key used, empty when nothing was added.
  std::string AddItemToInspectorCollection(Collection& open, const Variant& entry, std::string key);

  // The live wrapper of the item (InspectorSession::GetItemClassFromItem).
  Variant GetItemClassFromItem(const Variant& item, bool& entryIdOnly) {
    return session_.GetItemClassFromItem(item, entryIdOnly, identity_);
  }

  // The wrapper itself (a "cls..." object) or the item's wrapper no longer
  // counts its item as changed. Errors are passed over.
  void ClearItemChanged(const Variant& itemOrWrapper) override;

  // Puts the item's wrapper into the event mode `mode` when `force` is True or
  // the wrapper has no mode yet; answers the mode it had (empty without a
  // wrapper). An error of the wrapper's EventManager passes to the caller.
  std::string SetItemEventManager(const Variant& item, const std::string& mode, bool force);

  // Drops the entries whose item window is gone: no wrapper, no item, an item
  // moved or deleted, no window, or a window that is not shown under its
  // caption (a Word-mail window of a later client than 2000 is never found by
  // caption and stays). Each drop starts the walk again from the first entry.
  // The dropped wrappers are not shut down here.
  void UpdateVisibleInspectors();

 private:
  std::string GeneratedKey(const Collection& open) const;

  InspectorSession& session_;
  bool WindowIsGone(const Variant& entry);

  runtime::ItemIdentity& identity_;
  runtime::SessionObjects& objects_;
  runtime::MessageBoxes& boxes_;
  modQVL::ExecutionLog& tracer_;
};

// Whether the object is one of the program's wrappers (type name "cls...").
bool IsProgramWrapper(const Variant& object);

}  // namespace qv::inspectors
