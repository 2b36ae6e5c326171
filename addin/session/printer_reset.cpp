/*
 * Holds at most one waiting reset as a timer plus the printer name: Arm replaces whatever waited,
 * and Take and RestoreNow, which the destructor also runs, act only when Pending finds the timer
 * still enabled and carrying data.
 */
#include "addin/session/printer_reset.h"

#include "addin/runtime/timer_object.h"
#include "platform/automation/try.h"

namespace qv::session {

namespace {
constexpr const char* kPrinterResetData = "reset printer: ";
}  // namespace

PrinterReset::~PrinterReset() { RestoreNow(); }

void PrinterReset::Arm(const std::string& former) {
  Try([&] {
    if (timer_) timer_->SetEnabled(false);
    timer_ = clsTimer::Create(timers_, neighbours_);
    former_ = former;
    timer_->SetInterval(kResetInterval);
    timer_->SetCustomData(Variant(std::string(kPrinterResetData) + former));
    // Enabled last, so the timer starts with its interval and data already set.
    timer_->SetEnabled(true);
  });
}

std::optional<std::string> PrinterReset::Pending() const {
  // The timer's own tick empties its data once the printer went back.
  if (!timer_ || !timer_->Enabled() || timer_->CustomData().IsEmpty()) return std::nullopt;
  return former_;
}

std::optional<std::string> PrinterReset::Take() {
  std::optional<std::string> waiting = Pending();
  if (waiting) {
    Try([&] {
      timer_->SetEnabled(false);
      timer_->SetCustomData(Variant());
    });
  }
  return waiting;
}

void PrinterReset::RestoreNow() {
  if (!Pending()) return;
  // A Try of its own, so the timer is still stopped when setting the printer fails.
  Try([&] { neighbours_.printer.SetSystemDefaultPrinter(former_); });
  Try([&] {
    timer_->SetEnabled(false);
    timer_->SetCustomData(Variant());
  });
}

}  // namespace qv::session
