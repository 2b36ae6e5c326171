#include "addin/runtime/message_pump.h"

#include "addin/runtime/addin_objects.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/event_loop.h"

namespace qv::modQVL {

namespace {

// Whether the caller is one the pump must not run for: a pick-list combo box
// filling itself, or an item wrapper whose open handling has not finished.
// Only the members of the branch that applies are read; a read that fails
// means the caller is pumped for.
bool CallerDefersPump(const Variant& caller) {
  // Only an object is either: the pumps of a long run (an import's rows and
  // links) name no caller, and a name of a type was made for each of them.
  if (!caller.HoldsObject()) return false;
  return Test([&] {
           const std::string type = vb::LCase(TypeNameOf(caller));
           if (type == "combobox") return vb::Like(vb::LCase(GetMember(caller, "Tag").ToString()), "picklist*");
           if (vb::Like(type, "cls*item")) {
             auto* wrapper = runtime::AsAddinObject<runtime::WrapperFace>(caller);
             return wrapper && wrapper->Answers(runtime::WrapperMember::OpenEvent) && !wrapper->OpenEvent();
           }
           return false;
         }) == Tri::True;
}

}  // namespace

void DoEvents(modQVL::ExecutionLog& tracer) {
  if (tracer.LoggingOn) {
    TraceExecution(tracer, "modQVL", "DoEvents", kInitialize);
    TraceExecution(tracer, "modQVL", "DoEvents", kTerminate);
  }
  Try([] { win::CurrentLoop().DoEvents(win::EventLoop::Nesting::Allow); });
}

void DoEvents(modQVL::ExecutionLog& tracer, const runtime::SessionObjects& objects, runtime::StatusWindow& status,
              const Variant& caller, const Variant& /*unused1*/, const Variant& /*unused2*/) {
  if (objects.SessionStarted && !status.Loaded() && !caller.IsMissing() && CallerDefersPump(caller)) return;
  DoEvents(tracer);
}

}  // namespace qv::modQVL
