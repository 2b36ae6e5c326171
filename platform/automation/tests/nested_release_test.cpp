// Values nested far deeper than the C++ stack could follow are freed in a
// loop: an array in an array a hundred thousand times, a collection in a
// collection, and containers of both kinds in turn.
#include <gtest/gtest.h>

#include <memory>

#include "platform/automation/collection.h"
#include "platform/automation/nested_release.h"
#include "platform/automation/variant.h"
#include "testing/small_stack.h"

namespace qv {
namespace {

// Far deeper than a release that recursed once per level could follow on
// the small stack the chains are freed on.
constexpr int kDepth = 20000;

using qv::testing::RunOnSmallStack;

// An object that counts its own end, to show every link was freed.
class Counted : public Object {
 public:
  explicit Counted(int& freed) : freed_(freed) {}
  ~Counted() override { ++freed_; }
  std::string TypeName() const override { return "Counted"; }

 private:
  int& freed_;
};

TEST(NestedRelease, ArrayInArray) {
  int freed = 0;
  Variant a(std::make_shared<Counted>(freed));
  for (int i = 0; i < kDepth; ++i) a = Variant::MakeArray({a, Variant(std::int32_t{i})});
  RunOnSmallStack([&] { a = Variant(); });
  EXPECT_EQ(freed, 1);
}

TEST(NestedRelease, CollectionInCollection) {
  int freed = 0;
  Variant head(std::make_shared<Counted>(freed));
  for (int i = 0; i < kDepth; ++i) {
    auto c = Collection::Create();
    c->Add(head);
    head = Variant(c);
  }
  RunOnSmallStack([&] { head = Variant(); });
  EXPECT_EQ(freed, 1);
}

TEST(NestedRelease, ArraysAndCollectionsInTurn) {
  int freed = 0;
  Variant head(std::make_shared<Counted>(freed));
  for (int i = 0; i < kDepth / 2; ++i) {
    auto c = Collection::Create();
    c->Add(Variant::MakeArray({head}));
    head = Variant(c);
  }
  RunOnSmallStack([&] { head = Variant(); });
  EXPECT_EQ(freed, 1);
}

TEST(NestedRelease, SharedValuesStayWithTheirOtherHolders) {
  int freed = 0;
  Variant shared(std::make_shared<Counted>(freed));
  Variant inner = Variant::MakeArray({shared, Variant("x")});
  {
    Variant outer = Variant::MakeArray({inner, inner});
  }
  EXPECT_EQ(freed, 0);
  ASSERT_EQ(inner.AsArray().data.size(), 2u);
  EXPECT_TRUE(inner.AsArray().data[0] == shared);
  EXPECT_EQ(inner.AsArray().data[1].ToString(), "x");
  inner = Variant();
  shared = Variant();
  EXPECT_EQ(freed, 1);
}

TEST(NestedRelease, ShrinkingAnArrayFreesTheDroppedChain) {
  int freed = 0;
  Variant chain(std::make_shared<Counted>(freed));
  for (int i = 0; i < kDepth; ++i) chain = Variant::MakeArray({chain});
  Variant holder = Variant::MakeArray({Variant("kept"), chain});
  chain = Variant();
  RunOnSmallStack([&] { holder.ArrayMut().data.resize(1); });
  EXPECT_EQ(freed, 1);
  EXPECT_EQ(holder.AsArray().data[0].ToString(), "kept");
}

}  // namespace
}  // namespace qv
