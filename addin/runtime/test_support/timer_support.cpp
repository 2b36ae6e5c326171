/*
 * Gives the timer tests fakes for what deferred actions call, and timers whose events they can
 * follow. Each fake looks up the test's function through Expected, which records a failure when
 * none was set; the fake then returns Nothing or false, or does nothing. The timers share the
 * fixture's registry and neighbours.
 */
#include "addin/runtime/test_support/timer_support.h"

namespace qv::runtime::test {

namespace {

template <class F>
F& Expected(F& answer, const char* what) {
  // ADD_FAILURE does not stop the test, so callers must still check the answer: calling an empty
  // std::function throws.
  if (!answer) ADD_FAILURE() << "the test did not expect " << what;
  return answer;
}

}  // namespace

Variant FakeDeferredActionNeighbours::ResolveRecipient(const std::string& nameOrAddress, bool resolve) {
  auto& answer = Expected(resolveRecipient, "ResolveRecipient");
  return answer ? answer(nameOrAddress, resolve) : Variant::Nothing();
}

void FakeDeferredActionNeighbours::ClearItemChanged(const Variant& itemOrWrapper) {
  if (auto& answer = Expected(clearItemChanged, "ClearItemChanged")) answer(itemOrWrapper);
}

void FakeDeferredActionNeighbours::SendKeys(const std::string& keys, bool useShift, bool useCtrl) {
  if (auto& answer = Expected(sendKeys, "SendKeys")) answer(keys, useShift, useCtrl);
}

bool FakeDeferredActionNeighbours::SetSystemDefaultPrinter(const std::string& printer) {
  auto& answer = Expected(setSystemDefaultPrinter, "SetSystemDefaultPrinter");
  return answer ? answer(printer) : false;
}

Variant FakeDeferredActionNeighbours::GetItemFromID(const std::string& entryId, const std::string& storeId) {
  auto& answer = Expected(itemFromId, "GetItemFromID");
  return answer ? answer(entryId, storeId) : Variant::Nothing();
}

void TimerTest::TearDown() {
  sinks.clear();
  timers.DeferredActionTimer().reset();
}

std::shared_ptr<clsTimer> TimerTest::Watched(const std::string& name, std::int32_t interval) {
  auto timer = clsTimer::Create(timers, neighbours);
  timer->SetInterval(interval);
  // The handler outlives this call, so it copies the name.
  sinks.push_back(timer->Events().On("Timer", [this, name](Args&) { fired.push_back(name); }));
  return timer;
}

clsTimer& TimerTest::NewDeferredTimer(std::int32_t interval) {
  auto& deferred = timers.DeferredActionTimer();
  // Assigns through a reference into the registry, replacing any earlier deferred timer there.
  deferred = clsTimer::Create(timers, neighbours);
  deferred->SetInterval(interval);
  return *deferred;
}

}  // namespace qv::runtime::test
