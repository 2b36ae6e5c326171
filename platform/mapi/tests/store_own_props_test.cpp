// The store's own properties (its display name, its other rows of object 0)
// are kept between questions: they answer as a store opened afresh on the
// same file does, after writes of this store object, of another connection,
// inside units of work committed and undone, and inside a shared read.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/mapi/proptags.h"
#include "platform/mapi/read_scope.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/mapi/unit_of_work.h"

namespace qv::mapi {
namespace {

using testing::TempDir;

constexpr PropTag kComment = tags::PR_COMMENT;

std::string Comment(const Store& s) {
  auto v = s.GetProp(kComment);
  return v ? v->Str() : std::string("(none)");
}

TEST(StoreOwnProperties, KeptAnswersMatchAFreshStoreAfterEveryKindOfWrite) {
  TempDir dir;
  const std::string path = dir.File("public.qvstore");
  StorePtr mine = Store::Create(path, StoreKind::Public);
  StorePtr theirs = Store::Open(path);
  mine->SetDisplayName("First");
  mine->SetProp(kComment, PropValue::String("first comment"));
  ASSERT_EQ(mine->DisplayName(), "First");

  struct Step {
    const char* what;
    std::function<void()> write;
  };
  const std::vector<Step> steps = {
      {"this store renames itself", [&] { mine->SetDisplayName("Mine"); }},
      {"the other connection renames it", [&] { theirs->SetDisplayName("Theirs"); }},
      {"the other connection sets another property", [&] { theirs->SetProp(kComment, PropValue::String("c2")); }},
      {"a unit of work of this store, committed",
       [&] {
         UnitOfWork unit(mine);
         mine->SetDisplayName("In a unit");
         EXPECT_EQ(mine->DisplayName(), "In a unit") << "the unit reads its own write";
         unit.Commit();
       }},
      {"a unit of work of this store, undone",
       [&] {
         UnitOfWork unit(mine);
         mine->SetDisplayName("Undone");
         EXPECT_EQ(mine->DisplayName(), "Undone") << "the unit reads its own write";
       }},
      {"a unit of work of the other connection, undone",
       [&] {
         UnitOfWork unit(theirs);
         theirs->SetDisplayName("Their undone");
       }},
      {"the other connection, twice",
       [&] {
         theirs->SetDisplayName("Twice 1");
         theirs->SetDisplayName("Twice 2");
       }},
  };
  for (const auto& step : steps) {
    // Asked before the write, so that a kept answer exists to go stale.
    (void)mine->DisplayName();
    (void)Comment(*mine);
    step.write();
    StorePtr fresh = Store::Open(path);
    EXPECT_EQ(mine->DisplayName(), fresh->DisplayName()) << step.what;
    EXPECT_EQ(theirs->DisplayName(), fresh->DisplayName()) << step.what;
    EXPECT_EQ(Comment(*mine), Comment(*fresh)) << step.what;
    EXPECT_EQ(mine->DisplayName(), fresh->DisplayName()) << step.what << ", asked again";
  }
  EXPECT_EQ(mine->DisplayName(), "Twice 2");
  EXPECT_EQ(Comment(*mine), "c2");
}

TEST(StoreOwnProperties, ASharedReadSeesOneStateAndTheNextSeesTheOtherConnectionsWrite) {
  TempDir dir;
  const std::string path = dir.File("public.qvstore");
  StorePtr mine = Store::Create(path, StoreKind::Public);
  StorePtr theirs = Store::Open(path);
  mine->SetDisplayName("Before");
  {
    ProfileReads reads(mine);
    EXPECT_EQ(mine->DisplayName(), "Before");
    theirs->SetDisplayName("After");
    EXPECT_EQ(mine->DisplayName(), "Before") << "one read, one state of the file";
  }
  EXPECT_EQ(mine->DisplayName(), "After");
  {
    ProfileReads reads(mine);
    EXPECT_EQ(mine->DisplayName(), "After");
  }
}

}  // namespace
}  // namespace qv::mapi
