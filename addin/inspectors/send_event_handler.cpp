/*
 * Runs the explorer check and both linking calls under one CaughtError, so a failure in
 * LinkRecipients also skips LinkUsers, and the caught error is shown instead of reaching the Send
 * event.
 */
#include "addin/inspectors/send_event_handler.h"

#include "addin/inspectors/explorer_windows.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/try.h"

namespace qv::inspectors {

void SendEventHandler::CommonSendEventHandler(const Variant& wrapper) {
  modQVL::TraceScope trace(n_.tracer, "modQVL", "CommonSendEventHandler");
  auto failed = CaughtError([&] {
    if (!AnyExplorerOpen(n_.objects)) return;
    n_.linking.LinkRecipients(wrapper);
    n_.linking.LinkUsers(wrapper, false);
  });
  if (failed) runtime::ShowStandardError(n_.boxes, "CommonSendEventHandler", *failed);
}

}  // namespace qv::inspectors
