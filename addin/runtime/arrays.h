#pragma once
// Lists of texts held in Variant arrays.
#include <string>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "platform/automation/variant.h"

namespace qv::modQVL {

// Copies the members of a collection into `output`, member i to element
// i - 1 (lower bound 0). Members that are blank are not copied: their element
// stays Empty when a later member extends the array past it, and they are
// not added at the end. A collection that is Nothing or empty leaves
// `output` as it was.
void Collection2Array(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes, const Variant& collection,
                      Variant& output);

// True when `value` has no upper bound: not an array, or an array never
// dimensioned. Every dimensioned array gives False, also one with upper
// bound -1.
bool IsEmptyArray(const Variant& value);

}  // namespace qv::modQVL

namespace qv::modArrays {

// Sorts the texts of `list` in place, without regard to case: ascending when
// `order` is "ascending" (any case), else descending. Elements that change
// place are stored as text. An element that cannot be read as text raises
// its error again with the source "modArrays.SelectionSortText".
void SelectionSortText(modQVL::ExecutionLog& tracer, Variant& list, const std::string& order);

}  // namespace qv::modArrays
