#pragma once
// What the session reads once and keeps - the folder set with its folder
// classes, the loaded parameters (the held values, the link switches, the
// system folder aliases, the field maps), the pick-list cache - comes from
// items of three folders of the public store: the folder definition cache
// (the post "Startup Defaults" of the root folder), the parameters folder
// and the pick-list folder. On a store other users share, another user may
// change those items while this session runs. The follower holds the
// client's Items of the three folders, so the client's change watch looks at
// them, and when another session's change to one of them is raised it
// reads that state again, once the event is done (the session's own saves
// already refresh what they change, and a handler that read the store again
// inside the event would run amid the client's own work).
//
// A folder set read again reads its parameters again too: the per-folder
// reads and the system folder aliases depend on the set.
#include <array>
#include <memory>
#include <vector>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/shared_changes.h"
#include "platform/automation/events.h"
#include "platform/automation/variant.h"

namespace qv::session {

// The hub's start-up starts the following once the session runs; its close
// stops it.
class SharedStateFollow {
 public:
  virtual ~SharedStateFollow() = default;
  virtual void Follow() = 0;
  virtual void Stop() = 0;
};

enum class SharedState { FolderSet = 0, Parameters = 1, PickLists = 2 };
inline constexpr std::size_t kSharedStates = 3;

// Where each state lives and how it is read again.
class SharedStateSources {
 public:
  virtual ~SharedStateSources() = default;
  // The client folder whose items hold the state; Nothing when the session
  // has none (a folder set without a pick-list folder).
  virtual Variant FolderOf(SharedState state) = 0;
  virtual void Reload(SharedState state) = 0;
};

class SharedStateFollower final : public SharedStateFollow {
 public:
  // Without `shared` (a session of its own) nothing is ever read again.
  SharedStateFollower(const runtime::SharedChanges* shared, SharedStateSources& sources,
                      modQVL::ExecutionLog& tracer)
      : shared_(shared), sources_(sources), tracer_(tracer) {}
  SharedStateFollower(const SharedStateFollower&) = delete;
  SharedStateFollower& operator=(const SharedStateFollower&) = delete;

  // Holds the Items of each state's folder and handles their events, from
  // now on; a folder that cannot be opened is not followed.
  void Follow() override;
  void Stop() override;

  // How many times each state was read again (the trace names each too).
  int Reloads(SharedState state) const { return reloads_[Index(state)]; }
  bool Follows(SharedState state) const { return followed_[Index(state)].items.HoldsObject(); }
  // Runs the reads another session's change has asked for and not run yet
  // (posted to the event loop, which runs them once the event is done;
  // without a loop they wait for this call).
  void RunPending();

 private:
  struct Followed {
    Variant items = Variant::Nothing();
    std::vector<Connection> sinks;
    bool pending = false;
  };
  static std::size_t Index(SharedState state) { return static_cast<std::size_t>(state); }
  void Changed(SharedState state);
  void Schedule();

  const runtime::SharedChanges* shared_;
  SharedStateSources& sources_;
  modQVL::ExecutionLog& tracer_;
  std::array<Followed, kSharedStates> followed_;
  std::array<int, kSharedStates> reloads_{};
  bool scheduled_ = false;
  bool running_ = false;
  // A read posted to the event loop runs only while the follower lives.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qv::session
