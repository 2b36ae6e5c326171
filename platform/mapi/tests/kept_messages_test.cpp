// The store keeps the messages it reads again (KeptMessageOf): after every
// kind of change - through this store object, inside a transaction that is
// undone, by another connection - a message read through the store answers
// what a store object that never read it answers, and a message handed out
// is the caller's own to edit.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/automation/error.h"
#include "platform/mapi/errors.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/kept_messages.h"
#include "platform/mapi/message.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/sqlite/connection.h"
#include "platform/sqlite/transaction.h"

namespace qv::mapi {
namespace {

using testing::TempDir;

// What one read of a message shows: whether it was found, where, and its
// stored properties.
struct KeptReadView {
  bool found = false;
  ObjectId folder = 0;
  Bytes entryId;
  std::map<PropTag, PropValue> props;
  bool operator==(const KeptReadView&) const = default;
};

KeptReadView KeptRead(const StorePtr& store, ObjectId id, bool deleted = false) {
  try {
    MessagePtr m = Message::Load(store, id, deleted);
    KeptReadView view{true, m->ParentId(), m->EntryId(), {}};
    for (PropTag tag : m->PropTags()) view.props.emplace(tag, m->GetOrThrow(tag));
    return view;
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), err::NOT_FOUND);
    return KeptReadView{};
  }
}

std::string KeptSubject(const KeptReadView& v) {
  auto it = v.props.find(tags::PR_SUBJECT);
  return it == v.props.end() ? std::string("(none)") : it->second.Str();
}

struct KeptMessageStores {
  TempDir dir;
  std::string path = dir.File("kept.qvstore");
  StorePtr mine = Store::Create(path, StoreKind::PersonalFile);
  FolderPtr items = mine->Root()->CreateSubfolder("Items");
  FolderPtr other = mine->Root()->CreateSubfolder("Other");
  ObjectId id = testing::AddMessage(*items, "First")->Id();
};

struct KeptMessageCase {
  const char* change;
  std::function<void(KeptMessageStores&)> make;
};

TEST(KeptMessages, AnswerAsAFreshReadAfterEachChange) {
  const KeptMessageCase cases[] = {
      {"saved through this store",
       [](KeptMessageStores& s) {
         MessagePtr m = s.mine->MessageById(s.id);
         m->Set(tags::PR_SUBJECT, PropValue::String("Saved"));
         m->SaveChanges();
       }},
      {"a property deleted and saved",
       [](KeptMessageStores& s) {
         MessagePtr m = s.mine->MessageById(s.id);
         m->DeleteProp(tags::PR_SUBJECT);
         m->SaveChanges();
       }},
      {"deleted for good", [](KeptMessageStores& s) { s.mine->MessageById(s.id)->Delete(DeleteMode::Hard); }},
      {"deleted softly", [](KeptMessageStores& s) { s.mine->MessageById(s.id)->Delete(DeleteMode::Soft); }},
      {"moved", [](KeptMessageStores& s) { s.mine->MessageById(s.id)->MoveTo(*s.other); }},
      {"its folder renamed", [](KeptMessageStores& s) { s.items->SetName("Renamed"); }},
      {"changed in a transaction that is undone, read inside it",
       [](KeptMessageStores& s) {
         sql::Transaction unit(s.mine->Db());
         MessagePtr m = s.mine->MessageById(s.id);
         m->Set(tags::PR_SUBJECT, PropValue::String("Undone"));
         m->SaveChanges();
         // Inside, the change is what the store holds.
         EXPECT_EQ(KeptSubject(KeptRead(s.mine, s.id)), "Undone");
         EXPECT_EQ(KeptSubject(KeptRead(s.mine, s.id)), "Undone");
       }},
      {"a message made in a transaction that is undone",
       [](KeptMessageStores& s) {
         sql::Transaction unit(s.mine->Db());
         const ObjectId made = testing::AddMessage(*s.items, "Undone")->Id();
         EXPECT_EQ(KeptSubject(KeptRead(s.mine, made)), "Undone");
         EXPECT_EQ(KeptSubject(KeptRead(s.mine, made)), "Undone");
       }},
      {"saved by another connection",
       [](KeptMessageStores& s) {
         StorePtr theirs = Store::Open(s.path);
         MessagePtr m = theirs->MessageById(s.id);
         m->Set(tags::PR_SUBJECT, PropValue::String("Theirs"));
         m->SaveChanges();
       }},
      {"deleted by another connection",
       [](KeptMessageStores& s) { Store::Open(s.path)->MessageById(s.id)->Delete(DeleteMode::Hard); }},
      {"moved by another connection",
       [](KeptMessageStores& s) {
         StorePtr theirs = Store::Open(s.path);
         theirs->MessageById(s.id)->MoveTo(*theirs->FolderById(s.other->Id()));
       }},
  };
  for (const KeptMessageCase& c : cases) {
    SCOPED_TRACE(c.change);
    KeptMessageStores s;
    // Read until kept: the third read is answered from memory.
    const KeptReadView before = KeptRead(s.mine, s.id);
    EXPECT_EQ(KeptRead(s.mine, s.id), before);
    EXPECT_EQ(KeptRead(s.mine, s.id), before);
    EXPECT_GE(s.mine->KeptMessageCount(), 1u);
    c.make(s);
    const StorePtr fresh = Store::Open(s.path);
    for (bool deleted : {false, true}) {
      const KeptReadView want = KeptRead(fresh, s.id, deleted);
      // Twice: once read again, once perhaps kept.
      EXPECT_EQ(KeptRead(s.mine, s.id, deleted), want) << "deleted: " << deleted;
      EXPECT_EQ(KeptRead(s.mine, s.id, deleted), want) << "deleted: " << deleted;
      EXPECT_EQ(KeptRead(s.mine, s.id, deleted), want) << "deleted: " << deleted;
    }
    // Every message the store holds reads alike, an undone one's id too.
    for (ObjectId id = 1; id < s.id + 4; ++id) {
      EXPECT_EQ(KeptRead(s.mine, id), KeptRead(fresh, id)) << "object " << id;
    }
  }
}

TEST(KeptMessages, AnEditOfAHandedOutMessageStaysItsOwn) {
  KeptMessageStores s;
  for (int i = 0; i < 3; ++i) KeptRead(s.mine, s.id);
  MessagePtr edited = s.mine->MessageById(s.id);
  MessagePtr beside = s.mine->MessageById(s.id);
  edited->Set(tags::PR_SUBJECT, PropValue::String("Edited"));
  edited->Set(tags::PR_BODY, PropValue::String("A body"));
  edited->DeleteProp(tags::PR_MESSAGE_CLASS);
  EXPECT_EQ(edited->GetString(tags::PR_SUBJECT), "Edited");
  EXPECT_EQ(beside->GetString(tags::PR_SUBJECT), "First");
  EXPECT_TRUE(beside->Get(tags::PR_MESSAGE_CLASS));
  EXPECT_FALSE(beside->Get(tags::PR_BODY));
  const KeptReadView again = KeptRead(s.mine, s.id);
  EXPECT_EQ(again, KeptRead(Store::Open(s.path), s.id));
  EXPECT_EQ(KeptSubject(again), "First");
}

TEST(KeptMessages, AMessageReadTwiceIsAnsweredFromMemory) {
  KeptMessageStores s;
  const KeptReadView read = KeptRead(s.mine, s.id);
  KeptRead(s.mine, s.id);
  // The rows taken away behind the store's back (a write of its own
  // connection the store is not told of) show where the answer comes from.
  s.mine->Db().Exec("DELETE FROM props");
  EXPECT_EQ(KeptRead(s.mine, s.id), read);
}

TEST(KeptMessages, StayWithinTheirBounds) {
  struct Case {
    std::size_t most;
    std::size_t bytes;
    int kept;
    std::size_t left;
  };
  const Case cases[] = {
      {4, 1 << 20, 10, 4},  // by count: the last four
      {100, 16 * 2048, 10, 0},  // each message over a sixteenth of the bytes: none
  };
  for (const Case& c : cases) {
    KeptMessages kept(c.most, c.bytes);
    for (int i = 0; i < c.kept; ++i) {
      ::qv::mapi::KeptMessage m;
      m.props.Set(tags::PR_SUBJECT, PropValue::String(std::string(4096, 'x')));
      kept.Keep(i, std::move(m));
    }
    EXPECT_EQ(kept.Size(), c.left);
    EXPECT_LE(kept.Bytes(), c.bytes);
    for (int i = 0; i < c.kept; ++i) {
      const bool last = static_cast<std::size_t>(c.kept - i) <= c.left;
      EXPECT_EQ(kept.Find(i) != nullptr, last) << i;
    }
  }
  // By bytes: read longest ago goes first, a message just read stays.
  KeptMessages kept(100, 16 * 1024);
  auto keep = [&](ObjectId id) {
    ::qv::mapi::KeptMessage m;
    m.props.Set(tags::PR_SUBJECT, PropValue::String(std::string(700, 'y')));
    kept.Keep(id, std::move(m));
  };
  for (ObjectId id = 1; id <= 40; ++id) {
    keep(id);
    ASSERT_NE(kept.Find(1), nullptr) << "kept while read again, at " << id;
    EXPECT_LE(kept.Bytes(), 16u * 1024);
  }
  EXPECT_LT(kept.Size(), 40u);
  EXPECT_EQ(kept.Find(2), nullptr);
}

TEST(KeptMessages, AreMarkedForKeepingOnlyWhenReadAgainSoon) {
  constexpr std::size_t kMost = 64;
  struct Case {
    const char* walk;
    ObjectId messages;  // read in turn, round and round
    bool keptOnTheSecondRound;
  };
  const Case cases[] = {
      {"fewer messages than are kept", kMost / 2, true},
      {"as many as are kept", kMost, true},
      {"three times as many as are kept", 3 * kMost, false},
      {"fifty times as many", 50 * kMost, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.walk);
    KeptMessages kept(kMost, 1 << 20);
    for (ObjectId id = 1; id <= c.messages; ++id) EXPECT_FALSE(kept.SeenBefore(id)) << "first read of " << id;
    std::size_t marked = 0;
    for (ObjectId id = 1; id <= c.messages; ++id) marked += kept.SeenBefore(id) ? 1 : 0;
    EXPECT_EQ(marked, c.keptOnTheSecondRound ? static_cast<std::size_t>(c.messages) : 0u);
  }
  // Read again right after other reads, whatever came long before.
  KeptMessages kept(kMost, 1 << 20);
  for (ObjectId id = 1; id <= static_cast<ObjectId>(10 * kMost); ++id) kept.SeenBefore(id);
  EXPECT_FALSE(kept.SeenBefore(100000));
  EXPECT_TRUE(kept.SeenBefore(100000));
  kept.Clear();
  EXPECT_FALSE(kept.SeenBefore(100000));
}

TEST(KeptMessages, MessagesReadRoundAndRoundReadAsAFreshStoreAfterChanges) {
  KeptMessageStores s;
  std::vector<ObjectId> ids{s.id};
  for (int i = 0; i < 40; ++i) ids.push_back(testing::AddMessage(*s.items, "Walked " + std::to_string(i))->Id());
  // Each read again within the marks' window: kept from the second round.
  for (int round = 0; round < 3; ++round) {
    for (ObjectId id : ids) KeptRead(s.mine, id);
  }
  EXPECT_EQ(s.mine->KeptMessageCount(), ids.size());
  Store::Open(s.path)->MessageById(ids[3])->Delete(DeleteMode::Hard);
  {
    MessagePtr m = s.mine->MessageById(ids[5]);
    m->Set(tags::PR_SUBJECT, PropValue::String("Changed"));
    m->SaveChanges();
  }
  const StorePtr fresh = Store::Open(s.path);
  for (int round = 0; round < 3; ++round) {
    for (ObjectId id : ids) EXPECT_EQ(KeptRead(s.mine, id), KeptRead(fresh, id)) << "object " << id;
  }
}

}  // namespace
}  // namespace qv::mapi
