#pragma once
// One unit of work on a store: every write made through the store while it
// is open (saves of messages, folders made, copied, renamed, deleted) lands
// at its Commit, together, or - when it is left without Commit, by an error
// or by the end of the process (a kill, a crash) - not at all. A unit opened
// while another is open on the same store joins it: only the outermost one
// commits to the disk, and an inner one that is left without Commit undoes
// its own part alone, leaving the outer one to decide about the rest.
//
// Messages saved inside a unit that is then undone take back the state they
// had before (unsaved, their old identity and values), so the program's
// objects never claim a save the store does not hold.
//
// A unit holds the store's write lock from its opening to its end: another
// session on the same file waits for it (sql::Db::kBusyTimeoutMs). Keep a
// unit short, and never open one around a question to the user.
#include <functional>
#include <memory>

#include "platform/mapi/fwd.h"

namespace qv::sql {
class Transaction;
}

namespace qv::mapi {

class UnitOfWork {
 public:
  // Opens the unit on `store` (waits for another session's write lock; raises
  // MAPI's disk error when it stays locked).
  explicit UnitOfWork(const StorePtr& store);
  // Left without Commit: the unit's writes are undone, in the store and in
  // the objects that made them.
  ~UnitOfWork();
  UnitOfWork(const UnitOfWork&) = delete;
  UnitOfWork& operator=(const UnitOfWork&) = delete;

  // Makes the unit's writes the store's (the outermost unit: synced to the
  // disk before it returns). Raises when the commit fails; the writes are
  // undone then.
  void Commit();

  Store& GetStore() const { return *store_; }

 private:
  StorePtr store_;
  std::unique_ptr<sql::Transaction> tx_;
  std::size_t undoMark_ = 0;
  bool done_ = false;
};

}  // namespace qv::mapi
