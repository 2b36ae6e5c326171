#pragma once
// Other users' commits to the stores the session shares (a shared public
// store file, a server store), as the session has learnt them: a count that
// moves each time the client's change watch finds another session's commit,
// before the change events run. What the add-in keeps read from a store
// (the parameter recordset, the value cache) takes a mark of the count at
// its reading and reads again once the count has moved: one comparison a
// use, never a read of the store.
#include <cstdint>

namespace qv::runtime {

class SharedChanges {
 public:
  virtual ~SharedChanges() = default;
  virtual std::uint64_t OthersCommits() const = 0;
  // True while the client raises the events (ItemAdd, ItemChange,
  // ItemRemove) of another session's change; false during the events of
  // the session's own saves.
  virtual bool RaisingOthersChange() const { return false; }
};

// A reading's mark. Without a source (a session of its own, a test) it
// never moves.
class SharedChangesMark {
 public:
  explicit SharedChangesMark(const SharedChanges* source = nullptr)
      : source_(source), seen_(source ? source->OthersCommits() : 0) {}
  // True once for each move of the count since the last call: what was
  // read before it may be older than another user's commit.
  bool Moved() {
    if (!source_) return false;
    const std::uint64_t now = source_->OthersCommits();
    if (now == seen_) return false;
    seen_ = now;
    return true;
  }

 private:
  const SharedChanges* source_;
  std::uint64_t seen_;
};

}  // namespace qv::runtime
