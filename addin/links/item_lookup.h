#pragma once
// ClientObject.GetItemFromID: an item found again by its EntryID, in the
// store of a StoreID or, without one, in the root folder's store.
#include <string>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/session_objects.h"
#include "platform/automation/variant.h"

namespace qv::links {

// The client item of the EntryID in the store of the StoreID; an empty
// StoreID stands for the store of clsGeneral's root folder. Nothing for an
// empty EntryID, an item that cannot be found, or any other failure; never
// raises.
Variant GetItemFromID(modQVL::ExecutionLog& tracer, const runtime::SessionObjects& objects,
                      const std::string& entryId, const std::string& storeId = {});

// Adds GetItemFromID(EntryID[, StoreID]) to ClientObject (family
// "links.lookup"), over the session objects of ClientObject's session.
void RegisterItemLookupMembers();

}  // namespace qv::links
