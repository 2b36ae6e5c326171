#pragma once
// Lookups for callers that probe a window's bars for something that may be
// missing (a product bar an earlier build left, a menu entry to remove):
// a miss gives Nothing where Item raises, and every item window's build and
// clean-up probed often enough for the raised errors to show in its cost.
// Scripts keep the raising Item. What is not the platform's own collection
// is asked through its Item, an error counting as a miss.
#include <string_view>

#include "platform/automation/variant.h"

namespace qv::office {

// The bar of that name (any case) among a CommandBars; Nothing.
Variant ProbeBar(const Variant& bars, std::string_view name);

// The control of that caption ("&" and case ignored) among a bar's
// Controls; Nothing.
Variant ProbeControl(const Variant& controls, std::string_view caption);

// The first control of that Tag on a bar, as FindControl given only the Tag
// finds it (popups not searched; "" matches any control); Nothing.
Variant ProbeTag(const Variant& bar, std::string_view tag);

}  // namespace qv::office
