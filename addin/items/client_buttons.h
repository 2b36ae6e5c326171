#pragma once
// The client's own buttons on an item window's bars, found by their control
// Id (FindControl): taken off, or run. A window without bars, or without
// the button, is left as it is.
#include <cstdint>

#include "platform/automation/variant.h"

namespace qv::items {

// The client's button 2575, which the system's post and document windows do
// without.
inline constexpr std::int32_t kClientButtonTakenOff = 2575;

// Deletes the first control with that Id on the window's bars; false when
// there is none.
bool TakeOffClientButton(const Variant& window, std::int32_t id);
// Runs (Execute) the first control with that Id on the window's bar of that
// name; false when there is none.
bool RunClientButton(const Variant& window, const char* bar, std::int32_t id);

}  // namespace qv::items
