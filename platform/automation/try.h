#pragma once
// The one way to run a step "errors ignored": a step that raises an
// automation error (the platform's run-time errors, script errors among them)
// is skipped and the procedure goes on. Anything else - a logic_error,
// bad_alloc, a fault of our own - is no run-time error and propagates.
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/automation/error.h"

namespace qv {

// Runs one step; returns true when it completed, false when it raised an
// automation error (which is swallowed).
template <class F>
bool Try(F&& step) {
  try {
    std::forward<F>(step)();
    return true;
  } catch (const AutomationError&) {
    return false;
  }
}

// Runs one step and keeps the error it raised, if any.
template <class F>
bool Try(F&& step, AutomationError* caught) {
  try {
    std::forward<F>(step)();
    return true;
  } catch (const AutomationError& e) {
    if (caught) *caught = e;
    return false;
  }
}

// Runs one step and gives back the automation error it raised, if any.
// Unlike Try with a caught error, nothing is built while the step completes.
template <class F>
std::optional<AutomationError> CaughtError(F&& step) {
  try {
    std::forward<F>(step)();
    return std::nullopt;
  } catch (const AutomationError& e) {
    return e;
  }
}

// The number of the automation error a step raised, 0 when it completed:
// what Err.Number reads after the step under On Error Resume Next.
template <class F>
std::int32_t ErrorNumberOf(F&& step) {
  try {
    std::forward<F>(step)();
    return 0;
  } catch (const AutomationError& e) {
    return e.Number();
  }
}

// A condition that may fail to evaluate.
enum class Tri { False, True, Unknown };

template <class F>
Tri Test(F&& condition) {
  try {
    return std::forward<F>(condition)() ? Tri::True : Tri::False;
  } catch (const AutomationError&) {
    return Tri::Unknown;
  }
}

// "A test that cannot be evaluated counts as holding."
template <class F>
bool Holds(F&& condition) {
  return Test(std::forward<F>(condition)) != Tri::False;
}

// The value of an expression, or `fallback` when it raised.
template <class F>
auto ValueOr(F&& expr, std::type_identity_t<std::invoke_result_t<F&>> fallback) -> std::invoke_result_t<F&> {
  try {
    return expr();
  } catch (const AutomationError&) {
    return fallback;
  }
}

// The answer of an optional callback (a std::function that may be empty):
// `fallback` when it is unset or raised.
template <class F, class... A>
auto CallOr(const F& callback, std::type_identity_t<std::invoke_result_t<const F&, A...>> fallback, A&&... args)
    -> std::invoke_result_t<const F&, A...> {
  if (!callback) return fallback;
  try {
    return std::invoke(callback, std::forward<A>(args)...);
  } catch (const AutomationError&) {
    return fallback;
  }
}

// Runs an optional callback that answers nothing; false when it is unset or
// raised.
template <class F, class... A>
bool TryCall(const F& callback, A&&... args) {
  if (!callback) return false;
  return Try([&] { std::invoke(callback, std::forward<A>(args)...); });
}

}  // namespace qv
