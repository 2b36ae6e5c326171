#include "addin/inspectors/close_event_handler.h"

#include "addin/inspectors/explorer_windows.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::inspectors {

void CloseEventHandler::CommonCloseEventHandler(const Variant& wrapper) {
  modQVL::TraceScope trace(n_.tracer, "modQVL", "CommonCloseEventHandler");
  auto failed = CaughtError([&] {
    if (!AnyExplorerOpen(n_.objects)) return;
    if (HasMember(wrapper, "Alias")) GetMember(wrapper, "Alias");
    GetMember(wrapper, "GetClassItem");
  });
  if (failed) runtime::ShowStandardError(n_.boxes, "CommonCloseEventHandler", *failed);
}

}  // namespace qv::inspectors
