#pragma once
// Whether a folder's filters know the fields a Restrict names. A user
// property that no item of the folder (nor the folder's own field list) was
// ever given is unknown to the client's filters, which then raise instead of
// finding nothing: a folder where two items were never joined is no failure.
#include <initializer_list>
#include <string>

#include "platform/automation/variant.h"

namespace qv::links {

// True when `items` (a folder's Items) can filter on every field, and for an
// object the platform cannot ask (the Restrict then answers for itself).
bool ItemsKnowFields(const Variant& items, std::initializer_list<std::string> names);

}  // namespace qv::links
