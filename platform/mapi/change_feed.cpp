#include "platform/mapi/change_feed.h"

#include <map>

#include "platform/mapi/proptags.h"
#include "platform/mapi/store.h"
#include "platform/sqlite/statement.h"

namespace qv::mapi {

namespace {

// An item of a folder and its change key, which every save renews.
using FolderState = std::map<ObjectId, Bytes>;

class PollingFeed final : public ChangeFeed {
 public:
  explicit PollingFeed(StorePtr store) : store_(std::move(store)) {
    store_->KeepOwnWrites(true);
    seen_ = store_->Stamp();
  }
  ~PollingFeed() override { store_->KeepOwnWrites(false); }

  void Watch(ObjectId folder) override {
    if (!folders_.count(folder)) folders_[folder] = Read(folder);
  }
  void Unwatch(ObjectId folder) override { folders_.erase(folder); }
  bool Watches(ObjectId folder) const override { return folders_.count(folder) != 0; }
  std::uint64_t OthersCommits() const override { return othersCommits_; }

  std::vector<ContentChange> Take() override {
    std::vector<ContentChange> changes;
    const Store::ContentsStamp now = store_->Stamp();
    if (now == seen_) return changes;
    const Store::OwnWrites own = store_->TakeOwnWrites();
    const bool othersCommitted = now.dataVersion != seen_.dataVersion;
    if (othersCommitted) ++othersCommits_;
    seen_ = now;
    for (auto& [folder, before] : folders_) {
      FolderState after = Read(folder);
      if (othersCommitted) Compare(folder, before, after, own, changes);
      before = std::move(after);
    }
    return changes;
  }

 private:
  FolderState Read(ObjectId folder) {
    FolderState state;
    sql::Stmt st(store_->Db(),
                 "SELECT o.id, p.value FROM objects o LEFT JOIN props p ON p.obj = o.id AND p.tag = ? "
                 "WHERE o.parent = ? AND o.kind = 2 AND o.assoc = 0 AND o.state = 0");
    st.Bind(1, std::int64_t{tags::PR_CHANGE_KEY}).Bind(2, std::int64_t{folder});
    while (st.Step()) state[st.Int(0)] = st.IsNull(1) ? Bytes{} : st.Blob(1);
    return state;
  }

  // What differs is another session's doing unless this store object wrote
  // the item and the state found is its own (its change key, or a move or
  // delete made here). An item this store object added that another
  // session changed before the look is told as changed: its add was told
  // by its writer, the other's change was not (before, the whole item
  // counted as this session's, and the other's change was never told).
  static void Compare(ObjectId folder, const FolderState& before, const FolderState& after,
                      const Store::OwnWrites& own, std::vector<ContentChange>& out) {
    auto ownKey = [&](const Bytes& key) { return own.changeKeys.count(std::string(key.begin(), key.end())) != 0; };
    for (const auto& [id, key] : before) {
      if (!after.count(id) && !own.ids.count(id)) out.push_back({ContentChange::Kind::Removed, folder, id});
    }
    for (const auto& [id, key] : after) {
      const bool written = own.ids.count(id) != 0;
      auto was = before.find(id);
      if (was == before.end()) {
        if (!written) {
          out.push_back({ContentChange::Kind::Added, folder, id});
        } else if (!ownKey(key)) {
          out.push_back({ContentChange::Kind::Changed, folder, id});
        }
      } else if (was->second != key && !(written && ownKey(key))) {
        out.push_back({ContentChange::Kind::Changed, folder, id});
      }
    }
  }

  StorePtr store_;
  Store::ContentsStamp seen_;
  std::uint64_t othersCommits_ = 0;
  std::map<ObjectId, FolderState> folders_;
};

}  // namespace

std::unique_ptr<ChangeFeed> OpenChangeFeed(const StorePtr& store) {
  // A server tells its sessions what was committed; a file is looked at.
  if (auto told = store->OpenServerFeed()) return told;
  return std::make_unique<PollingFeed>(store);
}

}  // namespace qv::mapi
