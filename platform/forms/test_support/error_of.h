#pragma once
// The number of the automation error a call raises, for the forms tests.
#include <cstdint>

#include "platform/automation/error.h"

namespace qv::forms::testing {

// Runs `f` and returns the number of the automation error it raised (0 for none).
template <class F>
std::int32_t ErrorOf(F&& f) {
  try {
    f();
  } catch (const AutomationError& e) {
    return e.Number();
  }
  return 0;
}

}  // namespace qv::forms::testing
