#pragma once
// `holder.Add item` as a script would say it: the platform's own collection
// takes the item in C++ (a window's wrappers join their collections by the
// score), anything else is asked by name, raising as the member does.
#include "platform/automation/variant.h"

namespace qv {

void AddToCollection(const Variant& holder, const Variant& item);

}  // namespace qv
