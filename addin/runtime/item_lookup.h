#pragma once
// Finding an item again by its EntryID: the one way the add-in does it
// (ClientObject.GetItemFromID). Every part that holds an EntryID (a timer's
// deferred item, a link row, a recent item, a control's linked item) asks
// this, never the client's NameSpace itself, so that an empty StoreID means
// the same store everywhere and a failure ends the same way. The links
// implement it; the add-in's session hands it on, a test hands in its own.
// Finding an item by a key (a search key, a key field, a subject) is the
// key-field search's (stores::MessageSearch).
#include <string>

#include "platform/automation/variant.h"

namespace qv::runtime {

class ItemLookup {
 public:
  virtual ~ItemLookup() = default;
  // The client item of the EntryID in the store of the StoreID; an empty
  // StoreID stands for the store of the session's root folder. Nothing for
  // an empty EntryID, an item that cannot be found, or any other failure;
  // never raises.
  virtual Variant GetItemFromID(const std::string& entryId, const std::string& storeId = {}) = 0;
};

}  // namespace qv::runtime
