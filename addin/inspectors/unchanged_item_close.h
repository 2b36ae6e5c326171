#pragma once
// The close of an item window whose item the user did not change: the item
// wrappers' Close handlers call it first, for every window that is neither
// read-only nor in design mode.
#include "addin/runtime/execution_log.h"
#include "platform/automation/variant.h"

namespace qv::mod2007 {

// Given an item wrapper (late-bound: ItemChanged, GetClassItem, OpenEvent):
// nothing when the user changed the item - or when that cannot be read, as
// closing without saving would drop the edits. Otherwise an item the client
// holds unsaved is saved first (a new item, without an EntryID, is left
// alone; the wrapper's OpenEvent is lowered for the save); then the item's
// window is cleaned of the product's bars (CleanUpCommandBars) and closed
// without saving (olDiscard). When the save fails the window stays open with
// the item as it is. Nothing is reported.
void SaveAndCloseInspector(modQVL::ExecutionLog& tracer, const Variant& wrapper);

}  // namespace qv::mod2007
