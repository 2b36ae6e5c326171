// A folder is its store's root by the store's kept root id exactly when its
// row has no parent: for the root, folders made, moved, renamed and deleted
// here and by another connection, and a store opened again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/automation/error.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/sqlite/statement.h"

namespace qv::mapi {
namespace {

// The plain read: whether the folder's row names no parent (no row: no).
bool RowHasNoParent(Store& store, ObjectId id) {
  // A deleted folder has no row, so Step() returns false and the answer is false without reading
  // the column. FolderById(id)->IsRoot() has to agree with that for ids whose folder is gone.
  sql::Stmt st(store.Db(), "SELECT parent IS NULL FROM objects WHERE id=?");
  st.Bind(1, std::int64_t{id});
  return st.Step() && st.Int(0) != 0;
}

// The store kind is the parameter, so the same chain of changes runs once on a Mailbox and once on
// a PersonalFile.
class KeptRootId : public ::testing::TestWithParam<StoreKind> {};

TEST_P(KeptRootId, TellsTheRootAsItsRowDoes) {
  testing::TempDir dir;
  const std::string path = dir.File("root.qvstore");
  StorePtr mine = Store::Create(path, GetParam());
  StorePtr theirs = Store::Open(path);
  FolderPtr top = mine->Root()->CreateSubfolder("Top", "IPF.Note");
  FolderPtr other = mine->Root()->CreateSubfolder("Other", "IPF.Note");
  FolderPtr inner = top->CreateSubfolder("Inner", "IPF.Contact");
  std::vector<ObjectId> watched = {mine->Root()->Id(), top->Id(), other->Id(), inner->Id()};
  // Captures watched by reference, so ids the cases append later are checked too. Ids are not
  // removed after a deletion, and each one is asked through both connections.
  auto expectSame = [&](const std::string& what) {
    for (const StorePtr& store : {mine, theirs}) {
      for (ObjectId id : watched) {
        EXPECT_EQ(store->FolderById(id)->IsRoot(), RowHasNoParent(*store, id))
            << what << ", folder " << id << (store == mine ? "" : " by the other connection");
      }
    }
  };
  // The cases build on one another and must keep their order: "Theirs" is made under other before
  // it is deleted there, and inner goes from top to other and back to top before top is deleted.
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"as made", [] {}},
      {"a folder made here", [&] { watched.push_back(inner->CreateSubfolder("Made", "IPF.Note")->Id()); }},
      {"a folder made by another connection",
       [&] { watched.push_back(theirs->FolderById(other->Id())->CreateSubfolder("Theirs", "IPF.Note")->Id()); }},
      {"a folder moved here", [&] { inner->MoveTo(*other); }},
      {"a folder moved by another connection",
       [&] { theirs->FolderById(inner->Id())->MoveTo(*theirs->FolderById(top->Id())); }},
      {"a folder renamed here", [&] { top->SetName("Top again"); }},
      {"a folder deleted here", [&] { other->FindSubfolder("Theirs")->Delete(); }},
      {"a folder deleted by another connection", [&] { theirs->FolderById(top->Id())->Delete(); }},
  };
  for (const auto& [what, change] : cases) {
    change();
    expectSame(what);
  }
  EXPECT_EQ(mine->RootId(), mine->Root()->Id());
  StorePtr again = Store::Open(path);
  for (ObjectId id : watched) EXPECT_EQ(again->FolderById(id)->IsRoot(), RowHasNoParent(*again, id)) << id;
  // Deleting the root must fail by throwing, and the failed attempt must leave the root still
  // known as the root.
  EXPECT_THROW(mine->Root()->Delete(), AutomationError);
  EXPECT_TRUE(mine->Root()->IsRoot());
}

INSTANTIATE_TEST_SUITE_P(Shapes, KeptRootId, ::testing::Values(StoreKind::Mailbox, StoreKind::PersonalFile),
                         [](const ::testing::TestParamInfo<StoreKind>& shape) {
                           // The names become part of the test names, which must differ within a
                           // suite. A third kind added to the values would also get "File" and
                           // clash.
                           return shape.param == StoreKind::Mailbox ? std::string("Exchange") : std::string("File");
                         });

}  // namespace
}  // namespace qv::mapi
