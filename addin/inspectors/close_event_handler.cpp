#include "addin/inspectors/close_event_handler.h"

#include "addin/inspectors/explorer_windows.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::inspectors {

void CloseEventHandler::CommonCloseEventHandler(const Variant& wrapper) {
  modQVL::TraceScope trace(n_.tracer, "modQVL", "CommonCloseEventHandler");
  auto failed = CaughtError([&] {
    if (!AnyExplorerOpen(n_.objects)) return;
    // The wrapper is read as the original reads it: a wrapper without its
    // item is reported.
    runtime::WrapperFace& w = runtime::RequireAddinObject<runtime::WrapperFace>(wrapper);
    if (w.Answers(runtime::WrapperMember::Alias)) w.Alias();
    w.ClassItem();
  });
  if (failed) runtime::ShowStandardError(n_.boxes, "CommonCloseEventHandler", *failed);
}

}  // namespace qv::inspectors
