#include "addin/runtime/timer_object.h"

#include "addin/runtime/timer_registry.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv {

namespace {

constexpr const char* kCtrlK = "^k";
constexpr const char* kResetPrinter = "reset printer: *";
constexpr std::size_t kResetPrinterPrefix = 15;  // "reset printer: "

}  // namespace

clsTimer::~clsTimer() { timers_.StopTimer(timerId_); }

const MemberTable& clsTimer::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<clsTimer>(
        "Enabled", [](clsTimer& o) { return Variant(o.Enabled()); },
        [](clsTimer& o, const Variant& v) {
          bool on = false;
          if (Try([&] { on = v.ToBool(); })) o.SetEnabled(on);
        });
    t.Property<clsTimer>(
        "Interval", [](clsTimer& o) { return Variant(o.Interval()); },
        [](clsTimer& o, const Variant& v) {
          std::int32_t ms = 0;
          if (Try([&] { ms = v.ToLong(); })) o.SetInterval(ms);
        });
    // Written as a value or assigned as an object: one assignment serves both.
    t.Property<clsTimer>(
        "CustomData", [](clsTimer& o) { return o.CustomData(); },
        [](clsTimer& o, const Variant& v) { o.SetCustomData(v); });
    t.Property<clsTimer>(
        "OpenItem", [](clsTimer& o) { return o.OpenItem(); }, [](clsTimer& o, const Variant& v) { o.SetOpenItem(v); });
    return t;
  }();
  return table;
}

void clsTimer::SetEnabled(bool on) {
  Try([&] {
    if (on) {
      timerId_ = timers_.StartTimer(*this, interval_, timerId_);
    } else {
      timers_.StopTimer(timerId_);
    }
  });
}

void clsTimer::SetInterval(std::int32_t milliseconds) {
  Try([&] {
    if (milliseconds < 1) {
      interval_ = 0;
      timers_.StopTimer(timerId_);
      return;
    }
    interval_ = milliseconds;
    if (timerId_ != 0) {
      timers_.StopTimer(timerId_);
      timerId_ = timers_.StartTimer(*this, interval_, timerId_);
    }
  });
}

bool clsTimer::OwnerGone() const { return weak_from_this().use_count() <= 1; }

bool clsTimer::OpenItemSet() const {
  if (openItem_.IsObject()) return !openItem_.IsNothing();
  return openItem_.Type() == VarType::String && !openItem_.AsString().empty();
}

void clsTimer::FireTimer(std::uint32_t eventId) {
  if (eventId == 0 || eventId != timerId_) return;
  Try([&] {
    events_.Raise("Timer");
    // A handler may have let the object go (the deferred-action timer
    // replaced by a new one): what is left of it does nothing more.
    if (OwnerGone()) return;
    RunDeferredAction();
  });
}

void clsTimer::RunDeferredAction() {
  if (customData_.IsObject()) return;  // the owner's data, no action
  const bool deferredTimerExists = timers_.DeferredActionTimer() != nullptr;
  if (customData_.Type() == VarType::String) {
    const std::string text = customData_.AsString();
    if (text == kCtrlK) {
      neighbours_.keystrokes.SendKeys("k", false, true);
      customData_ = Variant();
      SetEnabled(false);
      return;
    }
    if (vb::Like(text, kResetPrinter)) {
      neighbours_.printer.SetSystemDefaultPrinter(text.substr(kResetPrinterPrefix));  // whatever it answers
      customData_ = Variant();
      SetEnabled(false);
      return;
    }
    if (!text.empty()) {
      if (deferredTimerExists) CreateContactFromCustomData();
      return;
    }
  }
  if (OpenItemSet() && deferredTimerExists) {
    OpenDeferredItem();
    SetEnabled(false);
  }
}

}  // namespace qv
