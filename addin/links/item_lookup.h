#pragma once
// ClientObject.GetItemFromID: an item found again by its EntryID, in the
// store of a StoreID or, without one, in the root folder's store - the one
// way the add-in finds an item by its EntryID, handed to every part as
// runtime::ItemLookup (ItemLookupService); and the client item a CDO message
// stands for (MapiMessage2OutlookItem).
#include <string>

#include "addin/parameters/client_object_members.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/item_lookup.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "platform/automation/variant.h"

namespace qv::links {

// The client item of the EntryID in the store of the StoreID; an empty
// StoreID stands for the store of clsGeneral's root folder. Nothing for an
// empty EntryID, an item that cannot be found, or any other failure; never
// raises. When the root folder's store is needed and cannot be read (no
// folder set is active), the standard error report ("GetItemFromID") is
// shown through `report` when one is given.
Variant GetItemFromID(modQVL::ExecutionLog& tracer, const runtime::SessionObjects& objects,
                      const std::string& entryId, const std::string& storeId = {},
                      runtime::MessageBoxes* report = nullptr);

// GetItemFromID as the runtime::ItemLookup every part is handed: without the
// standard error report.
class ItemLookupService : public runtime::ItemLookup {
 public:
  ItemLookupService(modQVL::ExecutionLog& tracer, const runtime::SessionObjects& objects)
      : tracer_(tracer), objects_(objects) {}
  Variant GetItemFromID(const std::string& entryId, const std::string& storeId = {}) override {
    return links::GetItemFromID(tracer_, objects_, entryId, storeId);
  }

 private:
  modQVL::ExecutionLog& tracer_;
  const runtime::SessionObjects& objects_;
};

// The client item with the CDO message's ID in the message's store;
// Nothing for Nothing, for anything that is no CDO message and when no such
// item can be opened. Never raises and shows nothing. Traced as
// "ClientObject" / "MapiMessage2OutlookItem".
Variant MapiMessage2OutlookItem(modQVL::ExecutionLog& tracer, const runtime::SessionObjects& objects,
                                const Variant& message);

// Adds GetItemFromID(EntryID[, StoreID]) to ClientObject (family
// "links.lookup"), over the session objects of ClientObject's session.
void RegisterItemLookupMembers(client_object::MemberTableBuilder& members);

}  // namespace qv::links
