// Collection2Array, IsEmptyArray and SelectionSortText.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/runtime/arrays.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/collection.h"

namespace qv::runtime::test {
namespace {

// Adds the members in the order given. An empty vector gives a collection that exists but has no
// members, which is a different input from Nothing; the output-keeping test needs both.
Variant CollectionOf(const std::vector<Variant>& members) {
  auto c = Collection::Create();
  for (const auto& m : members) c->Add(m);
  return Variant(c);
}

// The early return keeps AsArray from being called on a value that is no array. Since a lower
// bound of 0 is demanded here, arrays with another bound have to be read through AsArray directly.
std::vector<Variant> Elements(const Variant& array) {
  EXPECT_TRUE(array.IsArray());
  if (!array.IsArray()) return {};
  EXPECT_EQ(array.AsArray().LBound(), 0);
  return array.AsArray().data;
}

void ExpectElements(const Variant& array, const std::vector<Variant>& expected) {
  auto got = Elements(array);
  // A size mismatch leaves this helper at once, so expected[i] below stays in range. The calling
  // test goes on.
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    // The type is compared besides the value, so the number 7 and the text "7" cannot pass for
    // each other.
    EXPECT_EQ(got[i].Type(), expected[i].Type()) << i;
    EXPECT_TRUE(got[i] == expected[i]) << i << ": " << got[i].Text();
  }
}

class ArraysTest : public RuntimeTest {};

TEST_F(ArraysTest, Collection2Array) {
  struct Case {
    const char* name;
    std::vector<Variant> members;
    std::vector<Variant> expected;
  };
  // Positions matter: for "A", " ", "B" the blank leaves index 1 Empty and "B" still lands at
  // index 2, while trailing blanks add no element. With blanks alone one Empty element remains.
  const std::vector<Case> cases = {
      {"blank in the middle stays Empty", {"A", " ", "B"}, {"A", Variant(), "B"}},
      {"blank at the end is not added", {"A", "B", "  "}, {"A", "B"}},
      {"members are kept untrimmed", {" A ", std::int32_t{7}}, {" A ", std::int32_t{7}}},
      {"only blanks", {"", " "}, {Variant()}},
      {"Null counts as blank", {"A", Variant::Null(), "B"}, {"A", Variant(), "B"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Has to be new for each case, because a filled array passed in keeps its first element.
    Variant output;
    modQVL::Collection2Array(tracer, boxes, CollectionOf(c.members), output);
    ExpectElements(output, c.expected);
  }
}

TEST_F(ArraysTest, Collection2ArrayLeavesTheOutputForNothingOrEmpty) {
  Variant output = Variant::MakeArray({"x", "y"});
  modQVL::Collection2Array(tracer, boxes, Variant::Nothing(), output);
  ExpectElements(output, {"x", "y"});
  modQVL::Collection2Array(tracer, boxes, CollectionOf({}), output);
  ExpectElements(output, {"x", "y"});
  // A filled collection first cuts the array to one element, keeping it.
  modQVL::Collection2Array(tracer, boxes, CollectionOf({" "}), output);
  // The one member is blank, so nothing overwrites "x" at index 0, and "y" went with the cut.
  ExpectElements(output, {"x"});
}

TEST_F(ArraysTest, Collection2ArrayReportsAMemberThatIsNoText) {
  // Registered before the call because the box comes up inside it. The error ends in this box and
  // the call returns normally; "B", after the failing member, is not reached.
  env.User().ExpectBox("Collection2Array - *").Answer(win::BoxResult::OK);
  Variant output;
  modQVL::Collection2Array(tracer, boxes, CollectionOf({"A", Variant(Collection::Create()), "B"}), output);
  ExpectElements(output, {"A"});  // what it had when the error came
}

TEST_F(ArraysTest, IsEmptyArray) {
  SafeArray neverDimensioned;
  struct Case {
    const char* name;
    Variant value;
    bool empty;
  };
  // A false answer does not promise an element: an array dimensioned with upper bound -1 counts as
  // not empty, while a value that is no array at all counts as empty.
  const std::vector<Case> cases = {
      {"never dimensioned", Variant(neverDimensioned), true},
      {"not an array", Variant("text"), true},
      {"Empty", Variant(), true},
      {"one element", Variant::MakeArray({"x"}), false},
      {"upper bound -1", Variant::MakeArray({}), false},
  };
  for (const Case& c : cases) EXPECT_EQ(modQVL::IsEmptyArray(c.value), c.empty) << c.name;
}

TEST_F(ArraysTest, SelectionSortText) {
  struct Case {
    std::vector<Variant> list;
    std::string order;
    std::vector<Variant> expected;
  };
  // The order word is matched without regard to case, and any other word sorts descending. Text is
  // compared without case too: "a", "A", "B", "b" stays as it is, where plain character codes
  // would put both capitals first. In the mixed case 10 comes back as text, while 9, ending in the
  // last place, keeps its number type.
  const std::vector<Case> cases = {
      {{"b", "A", "c"}, "Ascending", {"A", "b", "c"}},
      {{"b", "A", "c"}, "descending", {"c", "b", "A"}},
      {{"b", "A", "c"}, "anything", {"c", "b", "A"}},
      {{"b", "A", "c"}, "ASCENDING", {"A", "b", "c"}},
      {{"a", "A", "B", "b"}, "ascending", {"a", "A", "B", "b"}},  // equal keys keep their order here
      {{std::int32_t{10}, std::int32_t{9}, "1"}, "ascending", {"1", "10", std::int32_t{9}}},  // by text; the last is never moved
      {{"é", "z", "e"}, "ascending", {"e", "z", "é"}},  // by character code
      {{"only"}, "ascending", {"only"}},
  };
  for (const Case& c : cases) {
    // The sort works in place, so each case gets an array of its own.
    Variant list = Variant::MakeArray(c.list);
    modArrays::SelectionSortText(tracer, list, c.order);
    ExpectElements(list, c.expected);
  }
}

TEST_F(ArraysTest, SelectionSortTextKeepsItsLowerBound) {
  Variant list = Variant::MakeArray({"c", "a", "b"}, 1);
  modArrays::SelectionSortText(tracer, list, "ascending");
  EXPECT_EQ(list.AsArray().LBound(), 1);
  // Read directly, since Elements would reject the lower bound of 1.
  EXPECT_EQ(list.AsArray().data, (std::vector<Variant>{"a", "b", "c"}));
}

TEST_F(ArraysTest, SelectionSortTextPassesErrorsOn) {
  struct Case {
    Variant list;
    std::int32_t number;
  };
  const std::vector<Case> cases = {
      {Variant::MakeArray({"b", Variant::Null(), "a"}), err::InvalidUseOfNull},
      {Variant("not a list"), err::TypeMismatch},
  };
  // Copied from the const table, as the sort writes to the list it is given.
  for (Case c : cases) {
    try {
      modArrays::SelectionSortText(tracer, c.list, "ascending");
      ADD_FAILURE() << "no error for " << c.number;
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.Number(), c.number);
      // The error keeps its number but names the sorting procedure as its source, and it reaches
      // the caller instead of ending in a box.
      EXPECT_EQ(e.Source(), "modArrays.SelectionSortText");
      EXPECT_FALSE(e.Description().empty());
    }
  }
}

}  // namespace
}  // namespace qv::runtime::test
