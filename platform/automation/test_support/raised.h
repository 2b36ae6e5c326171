#pragma once
// The error a call raised, for tests that look at its number and text; the
// test fails when the call raised none.
#include <gtest/gtest.h>

#include <functional>

#include "platform/automation/error.h"

namespace qv::testing {

inline AutomationError Raised(const std::function<void()>& call) {
  try {
    call();
  } catch (const AutomationError& e) {
    return e;
  }
  ADD_FAILURE() << "nothing was raised";
  return AutomationError(0, "", "");
}

}  // namespace qv::testing
