#pragma once
// What other sessions commit to the stores of the profile, brought into a
// running client: an item another program adds to, changes in or removes
// from a folder this session shows raises that folder's ItemAdd, ItemChange
// or ItemRemove here, as the client's own changes do, and an item object of
// this session that has no unsaved changes takes the stored state first.
// The stores are read through their change feeds (platform/mapi
// change_feed.h); the host calls Poll from its event loop, at most once a
// second (kIntervalMs).
#include <list>
#include <memory>
#include <vector>

#include "platform/mapi/change_feed.h"
#include "platform/mapi/fwd.h"

namespace qv::outlook {

class Session;

class ChangeWatch {
 public:
  static constexpr int kIntervalMs = 1000;
  // Becomes the session's folder watcher (Session::WatchFolderNow) while it
  // lives.
  explicit ChangeWatch(std::weak_ptr<Session> session);
  ~ChangeWatch();
  ChangeWatch(const ChangeWatch&) = delete;
  ChangeWatch& operator=(const ChangeWatch&) = delete;
  // Looks at the stores once: the folders shown now are watched from now
  // on, those no longer shown no longer; what others committed to the
  // watched ones raises their events; another session's commit anywhere in
  // a store moves the session's count (Session::OtherSessionsCommits), which
  // the caches of the add-in compare. Returns the events raised.
  int Poll();

 private:
  struct Watched {
    std::weak_ptr<mapi::Store> store;
    std::unique_ptr<mapi::ChangeFeed> feed;
    std::vector<mapi::ObjectId> folders;
    // The feed's count of other sessions' commits at the last look.
    std::uint64_t othersCommits = 0;
  };
  Watched& FeedOf(const mapi::StorePtr& store);
  // Watches the folder from now on (kept while it is shown).
  void WatchNow(const mapi::FolderPtr& folder);

  std::weak_ptr<Session> session_;
  // A list: a feed met once stays where it is while others are added.
  std::list<Watched> watched_;
};

}  // namespace qv::outlook
