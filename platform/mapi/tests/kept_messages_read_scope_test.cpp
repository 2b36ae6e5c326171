// Messages read inside a shared read transaction (sql::ReadScope, the one a
// search or an item's opening reads in) are kept and answered from memory
// as outside one, and stay true: a commit of another connection made before
// the scope, or while it is open, reads after that scope as a store object
// that never read the message reads it, and inside the scope as the scope's
// own first read showed it.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/automation/error.h"
#include "platform/mapi/errors.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/sqlite/read_scope.h"

namespace qv::mapi {
namespace {

// What a read of a message shows: found or not, its folder and its stored
// properties.
struct ScopedReadView {
  bool found = false;
  ObjectId folder = 0;
  std::map<PropTag, PropValue> props;
  bool operator==(const ScopedReadView&) const = default;
};

ScopedReadView ScopedRead(const StorePtr& store, ObjectId id) {
  const MessagePtr m = Message::LoadLive(store, id);
  if (!m) return {};
  ScopedReadView view{true, m->ParentId(), {}};
  for (const auto& [tag, value] : m->HeldProps().Raw()) view.props.emplace(tag, value);
  return view;
}

// A store object that never read anything: its answer is the rows'.
ScopedReadView FreshRead(const std::string& path, ObjectId id) { return ScopedRead(Store::Open(path), id); }

struct ScopedReadStores {
  testing::TempDir dir;
  std::string path = dir.File("scoped.qvstore");
  StorePtr mine = Store::Create(path, StoreKind::PersonalFile);
  FolderPtr items = mine->Root()->CreateSubfolder("Items");
  FolderPtr other = mine->Root()->CreateSubfolder("Other");
  ObjectId id = testing::AddMessage(*items, "First")->Id();
  StorePtr theirs = Store::Open(path);
};

// Reads the message twice in one scope: kept from the second read on.
ScopedReadView ReadTwiceInAScope(ScopedReadStores& s) {
  sql::ReadScope scope(s.mine->Db());
  ScopedRead(s.mine, s.id);
  return ScopedRead(s.mine, s.id);
}

TEST(KeptMessagesInReadScope, AreKeptAndAnsweredFromMemory) {
  ScopedReadStores s;
  const ScopedReadView read = ReadTwiceInAScope(s);
  ASSERT_TRUE(read.found);
  EXPECT_GE(s.mine->KeptMessageCount(), 1u);
  // Rows taken away behind the store's back (a write of its own connection
  // the store is not told of) show where the next answer comes from.
  s.mine->Db().Exec("DELETE FROM props");
  sql::ReadScope scope(s.mine->Db());
  EXPECT_EQ(ScopedRead(s.mine, s.id), read);
}

struct ScopedReadChange {
  const char* change;
  std::function<void(ScopedReadStores&)> make;
};

std::vector<ScopedReadChange> ScopedReadChanges() {
  return {
      {"subject saved",
       [](ScopedReadStores& s) {
         MessagePtr m = Message::Load(s.theirs, s.id);
         m->Set(tags::PR_SUBJECT, PropValue::String("Theirs"));
         m->SaveChanges();
       }},
      {"property deleted",
       [](ScopedReadStores& s) {
         MessagePtr m = Message::Load(s.theirs, s.id);
         m->DeleteProp(tags::PR_SUBJECT);
         m->SaveChanges();
       }},
      {"moved",
       [](ScopedReadStores& s) {
         MessagePtr m = Message::Load(s.theirs, s.id);
         m->MoveTo(*s.theirs->FolderById(s.other->Id()));
       }},
      {"deleted", [](ScopedReadStores& s) { Message::Load(s.theirs, s.id)->Delete(DeleteMode::Hard); }},
  };
}

TEST(KeptMessagesInReadScope, AnotherConnectionsCommitBeforeTheScopeIsSeen) {
  for (const ScopedReadChange& c : ScopedReadChanges()) {
    SCOPED_TRACE(c.change);
    ScopedReadStores s;
    const ScopedReadView before = ReadTwiceInAScope(s);
    c.make(s);
    const ScopedReadView fresh = FreshRead(s.path, s.id);
    ASSERT_FALSE(fresh == before);
    sql::ReadScope scope(s.mine->Db());
    EXPECT_EQ(ScopedRead(s.mine, s.id), fresh);
    EXPECT_EQ(ScopedRead(s.mine, s.id), fresh);
  }
}

TEST(KeptMessagesInReadScope, AnotherConnectionsCommitWhileTheScopeIsOpenIsSeenAfterIt) {
  for (const ScopedReadChange& c : ScopedReadChanges()) {
    SCOPED_TRACE(c.change);
    ScopedReadStores s;
    ReadTwiceInAScope(s);
    {
      sql::ReadScope scope(s.mine->Db());
      const ScopedReadView first = ScopedRead(s.mine, s.id);
      c.make(s);
      // The scope reads one state of the file throughout.
      EXPECT_EQ(ScopedRead(s.mine, s.id), first);
    }
    const ScopedReadView fresh = FreshRead(s.path, s.id);
    sql::ReadScope scope(s.mine->Db());
    EXPECT_EQ(ScopedRead(s.mine, s.id), fresh);
    EXPECT_EQ(ScopedRead(s.mine, s.id), fresh);
  }
}

}  // namespace
}  // namespace qv::mapi
