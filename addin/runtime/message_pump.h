#pragma once
// The add-in's guarded message pump. Long operations call it between steps so
// that Outlook stays responsive and the status window's Cancel button can be
// pressed; timers tick only inside it (and inside modal boxes).
#include "addin/runtime/execution_log.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/status_window.h"
#include "platform/automation/variant.h"

namespace qv::modQVL {

// Processes every waiting message (posted work and due timers of the
// session's event loop), also when called from inside a timer's or another
// handler's work. While logging is on, "Initialize" and "Terminate" of
// modQVL.DoEvents are traced before the pump. Errors of the work that runs
// are passed over.
void DoEvents(modQVL::ExecutionLog& tracer);

// The same on behalf of a caller. Skipped, without a trace, when the session
// has started, the status window is not loaded and the caller is
//  - a pick-list ComboBox of a custom form (Tag like "picklist*", any case),
//  - or an item wrapper (type name like "cls*item", any case) whose
//    OpenEvent is not yet True (its open handling still runs);
// a caller whose members cannot be read, or a Missing one, is pumped for.
// The two further arguments are accepted and not used.
void DoEvents(modQVL::ExecutionLog& tracer, const runtime::SessionObjects& objects, runtime::StatusWindow& status,
              const Variant& caller, const Variant& unused1 = Variant::Missing(),
              const Variant& unused2 = Variant::Missing());

}  // namespace qv::modQVL
