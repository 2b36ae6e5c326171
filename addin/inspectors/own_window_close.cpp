/*
 * Closes the window it is given with the client's save prompt; a failing close is swallowed, so
 * the caller cannot tell whether the window went.
 */
#include "addin/inspectors/own_window_close.h"

#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/outlook/constants.h"

namespace qv::inspectors {

void CloseOwnWindow(modQVL::ExecutionLog& tracer, const Variant& window) {
  modQVL::TraceScope trace(tracer, "clsGeneral", "CloseOwnWindow");
  if (!window.IsObject() || window.IsNothing()) return;
  Try([&] { CallMember(window, "Close", {Variant(outlook::olPromptForSave)}); });
}

}  // namespace qv::inspectors
