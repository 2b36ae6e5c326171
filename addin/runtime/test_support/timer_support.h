#pragma once
// The timer tests' surroundings: fresh timer registry, session objects and
// session values per test, and timers whose Timer events are written down.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "addin/runtime/deferred_action_neighbours.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/runtime/timer_object.h"
#include "addin/runtime/timer_registry.h"

namespace qv::runtime::test {

// The deferred actions' neighbours above the runtime: each answer is a
// function the test sets; one the test did not expect fails it.
class FakeDeferredActionNeighbours : public Recipients,
                                     public ItemChanges,
                                     public Keystrokes,
                                     public DefaultPrinter,
                                     public ItemLookup {
 public:
  std::function<Variant(const std::string& nameOrAddress, bool resolve)> resolveRecipient;
  std::function<void(const Variant& itemOrWrapper)> clearItemChanged;
  std::function<void(const std::string& keys, bool useShift, bool useCtrl)> sendKeys;
  std::function<bool(const std::string& printer)> setSystemDefaultPrinter;
  std::function<Variant(const std::string& entryId, const std::string& storeId)> itemFromId;

  Variant ResolveRecipient(const std::string& nameOrAddress, bool resolve) override;
  void ClearItemChanged(const Variant& itemOrWrapper) override;
  void SendKeys(const std::string& keys, bool useShift, bool useCtrl) override;
  bool SetSystemDefaultPrinter(const std::string& printer) override;
  Variant GetItemFromID(const std::string& entryId, const std::string& storeId) override;
};

class TimerTest : public RuntimeTest {
 protected:
  FakeDeferredActionNeighbours above;
  FakeClientFolders folders;
  DeferredActionNeighbours neighbours{objects, session, above, above, above, above, above, folders};
  modTimer::TimerModule timers;
  std::vector<std::string> fired;
  std::vector<Connection> sinks;

  // The deferred-action timer goes while the objects its actions reach are still installed.
  void TearDown() override;

  // A timer whose every Timer event adds `name` to `fired`.
  std::shared_ptr<clsTimer> Watched(const std::string& name, std::int32_t interval = clsTimer::kDefaultInterval);
  // A new deferred-action timer with the interval given, not yet enabled.
  clsTimer& NewDeferredTimer(std::int32_t interval);
};

}  // namespace qv::runtime::test
