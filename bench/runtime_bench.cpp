// bench-links: addin_runtime platform_windows platform_automation
// The tracer runs on entry and exit of nearly every procedure, hundreds of
// times per user action, whether logging is on or not: with logging off a
// call must cost a flag test and the MAPIUtils cleanup, nothing more.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/mapi_cleanup.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/tag_parser.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/object.h"
#include "platform/windows/service.h"

namespace {

class Wrapper : public qv::Object {
 public:
  std::string TypeName() const override { return "clsContactItem"; }
};

// The store session's cleanup, counted.
class CountedCleanup : public qv::runtime::MapiCleanup {
 public:
  long cleanups = 0;
  void CleanupMAPIUtils() override { ++cleanups; }
};

// No box is ever shown while measuring; one that would be answers 0.
class NoBoxes : public qv::runtime::MessageBoxes {
 public:
  std::int32_t Show(const std::string&, std::int32_t, std::string&) override { return 0; }
};

struct Session {
  qv::modQVL::ExecutionLog tracer;
  CountedCleanup store;
  NoBoxes boxes;
  Session() { tracer.mapiCleanup = &store; }
};

void BM_TraceExecutionLoggingOff(benchmark::State& state) {
  Session session;
  qv::Variant object(std::make_shared<Wrapper>());
  for (auto _ : state) {
    qv::modQVL::TraceExecution(session.tracer, "clsContactItem", "Item_CustomPropertyChange", "Initialize", object);
    qv::modQVL::TraceExecution(session.tracer, "clsContactItem", "Item_CustomPropertyChange", "Terminate", object);
  }
  benchmark::DoNotOptimize(session.store.cleanups);
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_TraceExecutionLoggingOff);

void BM_TraceScopeLoggingOff(benchmark::State& state) {
  Session session;
  for (auto _ : state) {
    qv::modQVL::TraceScope trace(session.tracer, "modQVL", "GetValueFromDelim");
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_TraceScopeLoggingOff);

void BM_GetValueFromDelim(benchmark::State& state) {
  Session session;
  const std::string tag = "Alias=Contacts;Action=ADD;ReturnField=FullName;UpdateField=qvContact";
  for (auto _ : state) {
    benchmark::DoNotOptimize(qv::modQVL::GetValueFromDelim(session.tracer, session.boxes, tag, "UpdateField"));
  }
}
BENCHMARK(BM_GetValueFromDelim);

}  // namespace
