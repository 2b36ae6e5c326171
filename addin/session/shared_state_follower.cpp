#include "addin/session/shared_state_follower.h"

#include "addin/runtime/not_built.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/try.h"
#include "platform/outlook/folder.h"
#include "platform/windows/event_loop.h"

namespace qv::session {

namespace {

constexpr const char* kFollowerModule = "SharedStateFollower";

const char* ReloadStepOf(SharedState state) {
  switch (state) {
    case SharedState::FolderSet: return "Reload folder set";
    case SharedState::Parameters: return "Reload parameters";
    case SharedState::PickLists: return "Empty pick-list cache";
  }
  return "Reload";
}

}  // namespace

void SharedStateFollower::Follow() {
  Stop();
  if (!shared_) return;
  for (std::size_t i = 0; i < kSharedStates; ++i) {
    const auto state = static_cast<SharedState>(i);
    Followed& f = followed_[i];
    Variant items = Variant::Nothing();
    Try([&] {
      const Variant folder = sources_.FolderOf(state);
      if (folder.HoldsObject()) items = GetMember(folder, "Items");
    });
    auto source = items.HoldsObject() ? std::dynamic_pointer_cast<outlook::Items>(items.AsObject()) : nullptr;
    if (!source) continue;
    f.items = items;
    for (const char* event : {"ItemAdd", "ItemChange", "ItemRemove"}) {
      f.sinks.push_back(source->Events().On(event, [this, state](Args&) { Changed(state); }));
    }
    // Looked at from now on: a change another user makes before the
    // client's next look is told too.
    Try([&] { source->S().WatchFolderNow(source->Folder()); });
  }
}

void SharedStateFollower::Stop() {
  for (Followed& f : followed_) {
    f.sinks.clear();
    f.items = Variant::Nothing();
  }
}

void SharedStateFollower::Changed(SharedState state) {
  // The session's own saves raise the same events; what they change is
  // read again by the steps that saved it.
  if (!shared_ || !shared_->RaisingOthersChange()) return;
  followed_[Index(state)].pending = true;
  Schedule();
}

void SharedStateFollower::Schedule() {
  if (scheduled_) return;
  // Without a loop (no client around the session) nothing would run it:
  // the reads wait for RunPending.
  win::EventLoop* loop = win::Current<win::EventLoop>::Installed();
  if (!loop) return;
  scheduled_ = true;
  std::weak_ptr<bool> alive = alive_;
  loop->Post([alive, this] {
    if (alive.lock()) RunPending();
  });
}

void SharedStateFollower::RunPending() {
  scheduled_ = false;
  // A read that lets window messages run (the status window's) may meet
  // another change: it is run by this loop, after the one under way.
  if (running_) return;
  running_ = true;
  for (bool more = true; more;) {
    more = false;
    Followed& set = followed_[Index(SharedState::FolderSet)];
    if (set.pending) followed_[Index(SharedState::Parameters)].pending = true;
    for (std::size_t i = 0; i < kSharedStates; ++i) {
      if (!followed_[i].pending) continue;
      followed_[i].pending = false;
      const auto state = static_cast<SharedState>(i);
      modQVL::TraceExecution(tracer_, kFollowerModule, ReloadStepOf(state), "Another user's change");
      runtime::TryTraced(tracer_, kFollowerModule, ReloadStepOf(state), [&] { sources_.Reload(state); });
      ++reloads_[i];
      // A folder set read again may name other folders.
      if (state == SharedState::FolderSet) {
        const bool parameters = followed_[Index(SharedState::Parameters)].pending;
        const bool lists = followed_[Index(SharedState::PickLists)].pending;
        Follow();
        followed_[Index(SharedState::Parameters)].pending = parameters;
        followed_[Index(SharedState::PickLists)].pending = lists;
      }
      more = true;
    }
  }
  running_ = false;
}

}  // namespace qv::session
