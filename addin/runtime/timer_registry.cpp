#include "addin/runtime/timer_registry.h"

#include <algorithm>

#include "addin/runtime/timer_object.h"
#include "platform/windows/event_loop.h"

namespace qv::modTimer {

std::string RegistryKey(std::uint32_t timerId) { return std::to_string(timerId) + "T"; }

bool IsTimerRunning(std::uint32_t timerId) { return timerId != 0; }

std::vector<std::string> TimerModule::RegisteredKeys() const {
  std::vector<std::string> keys;
  if (registry_) {
    for (const auto& [key, object] : *registry_) keys.push_back(key);
  }
  return keys;
}

std::uint32_t TimerModule::StartTimer(clsTimer& timer, std::int32_t interval, std::uint32_t currentId) {
  if (!registry_) registry_ = std::make_unique<std::vector<Entry>>();
  if (currentId != 0 || interval <= 0) return currentId;
  const std::uint32_t id = win::CurrentLoop().SetTimer(interval, [this](win::EventLoop::TimerId tick) {
    TimerProc(0, kTimerMessage, tick, static_cast<std::uint32_t>(win::CurrentLoop().Ticks()));
  });
  // Held without a counted reference: the owner alone decides the object's life.
  registry_->emplace_back(RegistryKey(id), timer.weak_from_this());
  return id;
}

void TimerModule::StopTimer(std::uint32_t& timerId) {
  if (!registry_ || timerId == 0) return;
  if (!win::CurrentLoop().KillTimer(timerId)) return;
  const std::string key = RegistryKey(timerId);
  std::erase_if(*registry_, [&](const Entry& e) { return e.first == key; });
  timerId = 0;
  if (registry_->empty()) registry_.reset();
}

void TimerModule::TimerProc(std::uintptr_t /*window*/, std::uint32_t message, std::uint32_t eventId,
                            std::uint32_t /*time*/) {
  if (message != kTimerMessage) return;
  if (!registry_) return;
  // The work of one object may stop, start or release timers: walk the
  // entries as they stood when the tick arrived.
  std::vector<std::weak_ptr<Object>> snapshot;
  snapshot.reserve(registry_->size());
  for (const auto& [key, object] : *registry_) snapshot.push_back(object);
  for (const auto& weak : snapshot) {
    // The tick's one reference: FireTimer tells by it whether an owner
    // still holds the object once its Timer event has run.
    auto timer = std::static_pointer_cast<clsTimer>(weak.lock());
    if (!timer) continue;  // its owner let it go
    timer->FireTimer(eventId);
  }
}

}  // namespace qv::modTimer
