#pragma once
// What other sessions changed in a shared store, for the session that shows
// its folders: an item added, changed or removed in a folder. A server store
// hears them from the database (PostgreSQL's LISTEN/NOTIFY); a shared file
// can only tell that something changed (its change counter), which it gives
// as one Unknown change: everything shown may have to be read again.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/mapi/propvalue.h"

namespace qv::mapi {

struct StoreChange {
  enum class Kind { Added, Changed, Removed, Unknown };
  Kind kind = Kind::Unknown;
  Bytes folderId;  // the folder's entry id (empty for Unknown)
  Bytes itemId;    // the item's entry id (empty for Unknown)
  bool operator==(const StoreChange&) const = default;
};

class ChangeFeed {
 public:
  virtual ~ChangeFeed() = default;
  // The changes other sessions committed since the last call, in their
  // order; never waits. Called on the event loop's idle tick.
  virtual std::vector<StoreChange> Poll() = 0;
};

// The text a change travels as between sessions, and back: "<A|C|R|U>
// <folder id in hex> <item id in hex>". A text that does not parse gives
// Unknown, so a change is never lost, only read again whole.
std::string EncodeChange(const StoreChange& change);
StoreChange DecodeChange(std::string_view text);

}  // namespace qv::mapi
