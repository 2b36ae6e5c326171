#pragma once
// What other sessions commit to a store, as a session learns it: the items
// added to, changed in and removed from the folders it shows. A store that
// several programs open at once (a shared public store file) is read for
// changes through this one small interface, whatever tells them: on a
// shared SQLite file the store's data version and the watched folders'
// contents, read when the session asks (its event loop's tick); a server
// store may fill it from the server's notifications instead.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/mapi/fwd.h"

namespace qv::mapi {

struct ContentChange {
  enum class Kind { Added, Changed, Removed };
  Kind kind = Kind::Changed;
  ObjectId folder = 0;
  ObjectId message = 0;
  bool operator==(const ContentChange&) const = default;
};

class ChangeFeed {
 public:
  virtual ~ChangeFeed() = default;
  // The folders whose changes are wanted (those a session shows). A folder
  // watched from now on reports what changes after this call.
  virtual void Watch(ObjectId folder) = 0;
  virtual void Unwatch(ObjectId folder) = 0;
  virtual bool Watches(ObjectId folder) const = 0;
  // The changes other sessions committed to the watched folders since the
  // last call (or since they were watched), oldest folder first; never the
  // writes made through the store object the feed was opened on, which
  // their writer has announced already.
  virtual std::vector<ContentChange> Take() = 0;
  // How many of the looks (Take) so far found a commit of another session
  // to the store, in any folder, watched or not: what a session keeps read
  // from the store (its parameters, its folder definitions) compares this
  // count with the one at its reading, without reading the store itself.
  virtual std::uint64_t OthersCommits() const = 0;
};

// The feed of a store file (or an in-memory store, where nothing else can
// write): reads SQLite's data version on each Take and, only when another
// connection has committed, the watched folders' items and change keys,
// telling what was added, changed and removed since the last look.
std::unique_ptr<ChangeFeed> OpenChangeFeed(const StorePtr& store);

}  // namespace qv::mapi
