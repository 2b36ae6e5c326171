#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/automation/try.h"
#include "platform/automation/undo_on_throw.h"

namespace qv {
namespace {

struct KindOfAutomationError : AutomationError {
  KindOfAutomationError() : AutomationError(err::DivisionByZero, "script") {}
};

TEST(Try, SkipsAStepThatRaisesAnAutomationErrorAndKeepsIt) {
  int steps = 0;
  EXPECT_FALSE(Try([&] { Raise(err::TypeMismatch); }));
  EXPECT_TRUE(Try([&] { ++steps; }));
  EXPECT_EQ(steps, 1);
  AutomationError caught(0);
  EXPECT_FALSE(Try([] { Raise(err::MAPI_E_NOT_FOUND, "Store"); }, &caught));
  EXPECT_EQ(caught.Number(), err::MAPI_E_NOT_FOUND);
  EXPECT_EQ(caught.Source(), "Store");
  EXPECT_TRUE(Try([] {}, &caught));
  EXPECT_EQ(caught.Number(), err::MAPI_E_NOT_FOUND) << "a step that completes leaves the kept error alone";
}

TEST(Try, TestsAndHoldsTellAConditionThatCannotBeEvaluated) {
  EXPECT_EQ(qv::Test([] { return true; }), Tri::True);
  EXPECT_EQ(qv::Test([] { return false; }), Tri::False);
  EXPECT_EQ(qv::Test([]() -> bool { Raise(err::ObjectNotSet); }), Tri::Unknown);
  EXPECT_TRUE(Holds([]() -> bool { Raise(err::ObjectNotSet); }));
  EXPECT_TRUE(Holds([] { return true; }));
  EXPECT_FALSE(Holds([] { return false; }));
}

TEST(Try, ValueOrGivesTheFallbackOnlyWhenTheExpressionRaised) {
  EXPECT_EQ(ValueOr([]() -> int { Raise(5); }, 7), 7);
  EXPECT_EQ(ValueOr([] { return 3; }, 7), 3);
  EXPECT_EQ(ValueOr([]() -> std::string { Raise(err::FileNotFound); }, "none"), "none");
  // A kind of automation error (as a script's run-time error is) is one too.
  EXPECT_EQ(ValueOr([]() -> int { throw KindOfAutomationError(); }, -1), -1);
  // A move-only result comes back as it was made.
  auto made = ValueOr([] { return std::make_unique<int>(9); }, nullptr);
  ASSERT_TRUE(made);
  EXPECT_EQ(*made, 9);
  EXPECT_EQ(ValueOr([]() -> std::unique_ptr<int> { Raise(5); }, nullptr), nullptr);
}

TEST(Try, CallOrAnswersTheFallbackForAnUnsetOrFailingCallback) {
  std::function<int(int)> unset;
  std::function<int(int)> doubles = [](int v) { return 2 * v; };
  std::function<int(int)> raises = [](int) -> int { Raise(err::InvalidCall); };
  EXPECT_EQ(CallOr(unset, 5, 1), 5);
  EXPECT_EQ(CallOr(doubles, 5, 21), 42);
  EXPECT_EQ(CallOr(raises, 5, 1), 5);
  std::function<std::vector<int>()> list = [] { return std::vector<int>{1, 2}; };
  EXPECT_EQ(CallOr(list, {}).size(), 2u);

  int calls = 0;
  std::function<void(int&)> bump = [](int& v) { ++v; };
  std::function<void(int&)> none;
  std::function<void(int&)> fails = [](int&) { Raise(err::PermissionDenied); };
  EXPECT_TRUE(TryCall(bump, calls));
  EXPECT_EQ(calls, 1) << "arguments pass by reference";
  EXPECT_FALSE(TryCall(none, calls));
  EXPECT_FALSE(TryCall(fails, calls));
  EXPECT_EQ(calls, 1);
}

// Faults that are no run-time error are never swallowed: every helper lets
// them through.
TEST(Try, EveryHelperLetsOtherExceptionsThrough) {
  const std::vector<std::pair<const char*, std::function<void()>>> helpers = {
      {"Try", [] { Try([] { throw std::logic_error("bug"); }); }},
      {"Try kept", [] {
         AutomationError kept(0);
         Try([] { throw std::logic_error("bug"); }, &kept);
       }},
      {"Test", [] { qv::Test([]() -> bool { throw std::logic_error("bug"); }); }},
      {"Holds", [] { Holds([]() -> bool { throw std::logic_error("bug"); }); }},
      {"ValueOr", [] { ValueOr([]() -> int { throw std::logic_error("bug"); }, 0); }},
      {"CallOr", [] {
         std::function<int()> f = []() -> int { throw std::logic_error("bug"); };
         CallOr(f, 0);
       }},
      {"TryCall", [] {
         std::function<void()> f = [] { throw std::logic_error("bug"); };
         TryCall(f);
       }},
  };
  for (const auto& [name, run] : helpers) {
    EXPECT_THROW(run(), std::logic_error) << name;
  }
  EXPECT_THROW(Try([] { throw std::bad_alloc(); }), std::bad_alloc);
  EXPECT_THROW(ValueOr([]() -> int { throw std::out_of_range("index"); }, 0), std::out_of_range);
}

TEST(UndoOnThrow, UndoesOnlyWhenTheScopeIsLeftByAnException) {
  int undone = 0;
  {
    UndoOnThrow guard([&] { ++undone; });
  }
  EXPECT_EQ(undone, 0);
  EXPECT_THROW(
      {
        UndoOnThrow guard([&] { ++undone; });
        Raise(err::InvalidCall);
      },
      AutomationError);
  EXPECT_EQ(undone, 1);
  // Inside a handler of an earlier exception, only a new one counts.
  try {
    throw std::runtime_error("earlier");
  } catch (const std::runtime_error&) {
    {
      UndoOnThrow guard([&] { ++undone; });
    }
    EXPECT_EQ(undone, 1);
  }
}

}  // namespace
}  // namespace qv
