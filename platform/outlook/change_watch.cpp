#include "platform/outlook/change_watch.h"

#include <algorithm>

#include "platform/automation/try.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/store.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"

namespace qv::outlook {

ChangeWatch::ChangeWatch(std::weak_ptr<Session> session) : session_(std::move(session)) {
  if (auto s = session_.lock()) s->SetFolderWatcher([this](const mapi::FolderPtr& folder) { WatchNow(folder); });
}

ChangeWatch::~ChangeWatch() {
  if (auto s = session_.lock()) s->SetFolderWatcher(nullptr);
}

void ChangeWatch::WatchNow(const mapi::FolderPtr& folder) {
  if (!folder) return;
  const mapi::StorePtr store = folder->GetStore();
  if (!store || store->Path() == ":memory:") return;
  Watched& w = FeedOf(store);
  w.feed->Watch(folder->Id());
  if (std::find(w.folders.begin(), w.folders.end(), folder->Id()) == w.folders.end()) w.folders.push_back(folder->Id());
}

ChangeWatch::Watched& ChangeWatch::FeedOf(const mapi::StorePtr& store) {
  for (auto& w : watched_) {
    if (w.store.lock() == store) return w;
  }
  watched_.push_back(Watched{store, mapi::OpenChangeFeed(store), {}});
  return watched_.back();
}

int ChangeWatch::Poll() {
  auto session = session_.lock();
  if (!session || session->HasQuit()) return 0;
  // A store the profile no longer holds (a store file detached) is watched
  // no longer; its feed lets go of it.
  const auto& held = session->Profile().Stores();
  watched_.remove_if([&held](const Watched& w) {
    const auto store = w.store.lock();
    return !store || std::find(held.begin(), held.end(), store) == held.end();
  });
  // The folders shown now, by store.
  std::vector<mapi::FolderPtr> shown = session->ShownFolders();
  std::vector<std::pair<mapi::StorePtr, Watched*>> stores;
  for (const auto& folder : shown) {
    const mapi::StorePtr store = folder->GetStore();
    // Nothing else writes a store that lives in memory.
    if (store->Path() == ":memory:") continue;
    Watched& w = FeedOf(store);
    if (std::none_of(stores.begin(), stores.end(), [&](const auto& s) { return s.first == store; })) {
      stores.emplace_back(store, &w);
    }
  }
  // Folders no longer shown are no longer watched; those shown from now on
  // tell what changes after this look.
  for (auto& w : watched_) {
    std::vector<mapi::ObjectId> now;
    const auto store = w.store.lock();
    for (const auto& folder : shown) {
      if (folder->GetStore() == store) now.push_back(folder->Id());
    }
    for (mapi::ObjectId id : w.folders) {
      if (std::find(now.begin(), now.end(), id) == now.end()) w.feed->Unwatch(id);
    }
    for (mapi::ObjectId id : now) w.feed->Watch(id);
    w.folders = std::move(now);
  }
  // Every store of the profile is looked at, those with no folder shown
  // too: a commit to a folder no window shows (the parameters, the folder
  // definitions) still outdates what the session read from it. A feed
  // without watched folders reads only the store's counter.
  for (const auto& store : held) {
    if (!store || store->Path() == ":memory:") continue;
    Watched& w = FeedOf(store);
    if (std::none_of(stores.begin(), stores.end(), [&](const auto& s) { return s.first == store; })) {
      stores.emplace_back(store, &w);
    }
  }
  int raised = 0;
  for (auto& entry : stores) {
    const mapi::StorePtr store = entry.first;
    std::vector<mapi::ContentChange> changes = entry.second->feed->Take();
    const std::uint64_t commits = entry.second->feed->OthersCommits();
    // Counted before the events run, so their handlers read afresh.
    session->CountOtherSessionsCommits(commits - entry.second->othersCommits);
    entry.second->othersCommits = commits;
    const Session::OtherSessionsChange others(*session);
    for (const auto& change : changes) {
      // A folder shown when the look began may have gone meanwhile (its
      // window closed by an event handler of an earlier change).
      auto folder = std::find_if(shown.begin(), shown.end(), [&](const mapi::FolderPtr& f) {
        return f->Id() == change.folder && f->GetStore() == store;
      });
      if (folder == shown.end()) continue;
      if (change.kind == mapi::ContentChange::Kind::Removed) {
        session->RaiseItemRemove(**folder);
        ++raised;
        continue;
      }
      // The item as stored now; gone again already, it is told by the next look.
      mapi::MessagePtr message;
      if (!Try([&] { message = store->MessageById(change.message); }) || !message) continue;
      ItemPtr item = session->WrapMessage(message);
      // An item object of this session that holds no unsaved change takes
      // the stored state; one with unsaved changes keeps them, and its save
      // then meets the other session's newer save (MAPI_E_OBJECT_CHANGED).
      if (item->Message() != message && !item->Message()->IsModified()) Try([&] { item->Message()->Revert(); });
      if (change.kind == mapi::ContentChange::Kind::Added) {
        session->RaiseItemAdd(**folder, item);
      } else {
        session->RaiseItemChange(**folder, item);
      }
      ++raised;
    }
  }
  return raised;
}

}  // namespace qv::outlook
