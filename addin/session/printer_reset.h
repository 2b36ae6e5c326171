#pragma once
// The default printer put back after a printout on a printer the user
// chose: a timer of its own, ten seconds from the end of the printout, so
// that no other deferred action of the session is dropped for it and none
// of theirs drops it; and, when the session ends before the timer fired,
// the former default is put back then, so the user's default never stays
// the one chosen for a printout.
#include <memory>
#include <optional>
#include <string>

#include "addin/runtime/deferred_action_neighbours.h"
#include "addin/runtime/timer_registry.h"

namespace qv {
class clsTimer;
}

namespace qv::session {

class PrinterReset {
 public:
  static constexpr std::int32_t kResetInterval = 10000;  // milliseconds

  PrinterReset(modTimer::TimerModule& timers, const runtime::DeferredActionNeighbours& neighbours)
      : timers_(timers), neighbours_(neighbours) {}
  // Puts the former default back when the reset is still waiting.
  ~PrinterReset();
  PrinterReset(const PrinterReset&) = delete;
  PrinterReset& operator=(const PrinterReset&) = delete;

  // The timer armed with "reset printer: " and the printer's name (a new
  // one in place of a reset still waiting).
  void Arm(const std::string& former);
  // The printer a waiting reset puts back; nullopt when none waits.
  std::optional<std::string> Pending() const;
  // Stops a waiting reset and gives the printer it was to put back.
  std::optional<std::string> Take();
  // Runs a waiting reset now (the session's end); does nothing otherwise.
  void RestoreNow();

 private:
  modTimer::TimerModule& timers_;
  runtime::DeferredActionNeighbours neighbours_;
  std::shared_ptr<clsTimer> timer_;
  std::string former_;
};

}  // namespace qv::session
