#pragma once
// The close an item wrapper makes of its window on a way out that must not
// leave the window open (an error in its own handling): only the window the
// wrapper was bound to - never whichever item window happens to be active,
// which may belong to another item - and never dropping what the user typed:
// changes not yet saved are the client's own question ("Do you want to save
// changes?"), as when the user closes the window.
#include "addin/runtime/trace_execution.h"
#include "platform/automation/variant.h"

namespace qv::inspectors {

// Closes `window` (an Inspector) with olPromptForSave. Nothing for Nothing
// or a window already closed; a close that fails, or that the user cancels
// at the question, leaves the window as it is. Traced under "clsGeneral" as
// "CloseOwnWindow"; failures are passed over.
void CloseOwnWindow(modQVL::ExecutionLog& tracer, const Variant& window);

}  // namespace qv::inspectors
