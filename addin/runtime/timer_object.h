#pragma once
// clsTimer: one thread timer of the add-in's user-interface thread. It
// raises its Timer event on every tick and carries out, by itself, the one
// deferred action its CustomData or OpenItem names (Ctrl+K into the active
// window, putting the default printer back, creating a contact from text,
// opening an item) through the neighbours the session joined for it
// (deferred_action_neighbours.h). Objects are made with Create(), each with
// the session's timer module and those neighbours: the module's registry
// holds them without keeping them alive, so an object whose owner lets it go
// is destroyed, and its end stops its timer.
#include <cstdint>
#include <memory>

#include "addin/runtime/deferred_action_neighbours.h"
#include "platform/automation/events.h"
#include "platform/automation/object.h"

namespace qv::modTimer {
class TimerModule;
}

namespace qv {

class clsTimer : public Object {
 public:
  static constexpr std::int32_t kDefaultInterval = 1000;

  clsTimer(modTimer::TimerModule& timers, const runtime::DeferredActionNeighbours& neighbours)
      : timers_(timers), neighbours_(neighbours) {}
  ~clsTimer() override;
  clsTimer(const clsTimer&) = delete;
  clsTimer& operator=(const clsTimer&) = delete;
  static std::shared_ptr<clsTimer> Create(modTimer::TimerModule& timers,
                                          const runtime::DeferredActionNeighbours& neighbours) {
    return std::make_shared<clsTimer>(timers, neighbours);
  }

  std::string TypeName() const override { return "clsTimer"; }
  const MemberTable& Members() const override;

  // ----- public members (each passes over its run-time errors) -----
  // True while the timer runs. Setting True starts it with the current
  // interval unless it already runs (it is not restarted); False stops it.
  bool Enabled() const { return timerId_ != 0; }
  void SetEnabled(bool on);
  // Milliseconds, 1000 for a new object. Below 1 the interval becomes 0 and
  // the timer stops (it cannot run with 0); any other value becomes the
  // interval and a running timer is stopped and started again with it.
  std::int32_t Interval() const { return interval_; }
  void SetInterval(std::int32_t milliseconds);
  // A text naming a deferred action, or data of the owner (an object such
  // as the mail timers' queue). Written as a value or assigned as an object.
  const Variant& CustomData() const { return customData_; }
  void SetCustomData(const Variant& value) { customData_ = value; }
  // "EntryID;StoreID" text or an item object to open on the next tick.
  const Variant& OpenItem() const { return openItem_; }
  void SetOpenItem(const Variant& value) { openItem_ = value; }
  // The Timer event (no arguments), raised on every tick of this object's
  // own timer before any deferred action.
  EventSource& Events() { return events_; }

  // ----- reached from the timer callback only -----
  // Acts when `eventId` is this object's timer id: raises Timer, then, while
  // an owner still holds the object, carries out the first deferred action
  // that applies. Any error ends the tick's work quietly.
  void FireTimer(std::uint32_t eventId);
  // The deferred actions themselves; every error is passed over.
  void CreateContactFromCustomData();
  void OpenDeferredItem();

  // The thread timer's id, 0 while the timer does not run.
  std::uint32_t TimerId() const { return timerId_; }

 private:
  void RunDeferredAction();
  bool OpenItemSet() const;
  // True when nothing but the caller's own reference keeps the object.
  bool OwnerGone() const;

  modTimer::TimerModule& timers_;
  runtime::DeferredActionNeighbours neighbours_;
  std::int32_t interval_ = kDefaultInterval;
  std::uint32_t timerId_ = 0;
  Variant customData_;
  Variant openItem_;
  EventSource events_;
};

}  // namespace qv
