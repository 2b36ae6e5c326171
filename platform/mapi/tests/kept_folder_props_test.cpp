// A folder's properties read inside a unit of work are kept as outside one,
// and stay true: a folder this store object wrote (or deleted) is read from
// its rows until the next read outside a transaction, an undone unit (or an
// inner one undone alone) leaves what was committed, and another
// connection's commit reads after it as a store object that never read the
// folder reads it.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/mapi/folder.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/mapi/unit_of_work.h"
#include "platform/sqlite/database.h"

namespace qv::mapi {
namespace {

struct KeptFolderStores {
  testing::TempDir dir;
  std::string path = dir.File("folders.qvstore");
  StorePtr mine = Store::Create(path, StoreKind::PersonalFile);
  FolderPtr history = mine->Root()->CreateSubfolder("History");
  FolderPtr other = mine->Root()->CreateSubfolder("Other");
  KeptFolderStores() {
    history->Set(tags::PR_COMMENT, PropValue::String("committed"));
    other->Set(tags::PR_COMMENT, PropValue::String("other"));
  }
  // Changes the folder's row behind the store's back (its own connection,
  // not told): an answer that stays what it was comes from memory.
  void ChangeRowUntold(const FolderPtr& folder, const std::string& text) {
    mine->Db().Exec("UPDATE props SET value='" + text + "' WHERE obj=" + std::to_string(folder->Id()) +
                    " AND tag=" + std::to_string(tags::PR_COMMENT));
  }
};

std::string Comment(const FolderPtr& folder) {
  const std::optional<PropValue> v = folder->Get(tags::PR_COMMENT);
  return v ? v->Str() : std::string("(none)");
}

// A store object that never read the folder: its answer is the rows'.
std::string CommentAfresh(const KeptFolderStores& s, const FolderPtr& folder) {
  return Comment(Store::Open(s.path)->FolderById(folder->Id()));
}

TEST(KeptFolderProps, AFolderReadInsideAUnitIsReadOnce) {
  KeptFolderStores s;
  // The folders were written by this store object: a read outside a
  // transaction comes first, as a window's opening reads them.
  EXPECT_EQ(Comment(s.other), "other");
  {
    UnitOfWork unit(s.mine);
    EXPECT_EQ(Comment(s.history), "committed");
    s.ChangeRowUntold(s.history, "untold");
    EXPECT_EQ(Comment(s.history), "committed") << "kept from the first read";
  }  // undone: the untold change with it
  EXPECT_EQ(Comment(s.history), "committed");
  EXPECT_EQ(CommentAfresh(s, s.history), "committed");
}

struct KeptFolderStep {
  const char* what;
  // Runs inside an open unit; what the history folder's comment must read
  // inside it afterwards.
  std::function<void(KeptFolderStores&)> inside;
  const char* readInside;
};

TEST(KeptFolderProps, StayTrueThroughTheUnitsWritesAndTheirUndoing) {
  const std::vector<KeptFolderStep> steps = {
      {"written, then read",
       [](KeptFolderStores& s) { s.history->Set(tags::PR_COMMENT, PropValue::String("written")); }, "written"},
      {"read, written, read again",
       [](KeptFolderStores& s) {
         Comment(s.history);
         s.history->Set(tags::PR_COMMENT, PropValue::String("written"));
       },
       "written"},
      {"another folder written, this one read",
       [](KeptFolderStores& s) {
         s.other->Set(tags::PR_COMMENT, PropValue::String("other written"));
         Comment(s.history);
       },
       "committed"},
      {"written in an inner unit undone alone",
       [](KeptFolderStores& s) {
         {
           UnitOfWork inner(s.mine);
           s.history->Set(tags::PR_COMMENT, PropValue::String("inner"));
           EXPECT_EQ(Comment(s.history), "inner");
         }
         Comment(s.history);
       },
       "committed"},
  };
  for (const bool commit : {false, true}) {
    for (const KeptFolderStep& step : steps) {
      SCOPED_TRACE(std::string(step.what) + (commit ? ", committed" : ", undone"));
      KeptFolderStores s;
      ASSERT_EQ(Comment(s.history), "committed");
      {
        UnitOfWork unit(s.mine);
        step.inside(s);
        EXPECT_EQ(Comment(s.history), step.readInside);
        // Read twice: a kept answer is the same.
        EXPECT_EQ(Comment(s.history), step.readInside);
        if (commit) unit.Commit();
      }
      const std::string landed = CommentAfresh(s, s.history);
      EXPECT_EQ(landed, commit ? step.readInside : "committed");
      EXPECT_EQ(Comment(s.history), landed) << "this store object reads what landed";
      {
        // And inside the next unit too.
        UnitOfWork next(s.mine);
        EXPECT_EQ(Comment(s.history), landed);
      }
      EXPECT_EQ(Comment(s.other), CommentAfresh(s, s.other));
    }
  }
}

TEST(KeptFolderProps, AnotherConnectionsCommitIsReadInsideTheNextUnit) {
  KeptFolderStores s;
  {
    UnitOfWork unit(s.mine);
    EXPECT_EQ(Comment(s.history), "committed");
    unit.Commit();
  }
  StorePtr theirs = Store::Open(s.path);
  theirs->FolderById(s.history->Id())->Set(tags::PR_COMMENT, PropValue::String("theirs"));
  {
    UnitOfWork unit(s.mine);
    EXPECT_EQ(Comment(s.history), "theirs");
  }
  EXPECT_EQ(Comment(s.history), "theirs");
}

TEST(KeptFolderProps, AFolderDeletedInAnUndoneUnitIsReadAgain) {
  KeptFolderStores s;
  const FolderPtr sub = s.history->CreateSubfolder("Sub");
  sub->Set(tags::PR_COMMENT, PropValue::String("sub"));
  {
    UnitOfWork unit(s.mine);
    s.history->Delete();
    // Read from its rows, gone now inside the unit.
    EXPECT_EQ(Comment(s.mine->FolderById(sub->Id())), "(none)");
  }  // undone: the folders are back
  EXPECT_EQ(Comment(s.mine->FolderById(sub->Id())), "sub");
  EXPECT_EQ(Comment(s.mine->FolderById(s.history->Id())), "committed");
}

}  // namespace
}  // namespace qv::mapi
