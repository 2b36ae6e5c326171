// A store on a PostgreSQL server that several sessions (processes) use at
// once: saves that race, a writer killed, the server gone and back, what
// each session hears of the others' changes, and the errors at connecting.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/automation/error.h"
#include "platform/mapi/errors.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/child_process.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/pgsql/connection.h"
#include "platform/pgsql/test_support/cluster.h"
#include "platform/automation/test_support/raised.h"

namespace qv::mapi {
namespace {

using testing::ChildProcess;
constexpr PropTag kLog = MakeTag(0x6140, PT_MV_STRING8);

class ServerStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!cluster.Available()) GTEST_SKIP() << cluster.WhyNot();
    uri = cluster.NewDatabase();
    store = Store::Connect(uri, StoreKind::Public);
    folder = store->GetDefaultFolder(DefaultFolder::PublicFolders)->CreateSubfolder("Contacts", "IPF.Contact");
  }

  // Appends `entry` to the item's log: read, add, save; another session's
  // save in between is a conflict, and the session reads again.
  static void AppendToLog(Store& s, const Bytes& item, const std::string& entry) {
    for (;;) {
      MessagePtr m = s.OpenMessage(item);
      std::vector<std::string> log;
      if (auto v = m->Get(kLog)) {
        for (const auto& e : v->Values()) log.push_back(e.Str());
      }
      log.push_back(entry);
      m->Set(kLog, PropValue::MultiString(log));
      try {
        m->SaveChanges();
        return;
      } catch (const AutomationError& e) {
        if (e.Number() != err::OBJECT_CHANGED) throw;
      }
    }
  }

  std::set<std::string> Log(const Bytes& item) {
    std::set<std::string> out;
    if (auto v = store->OpenMessage(item)->Get(kLog)) {
      for (const auto& e : v->Values()) out.insert(e.Str());
    }
    return out;
  }

  pg::testing::Cluster& cluster = pg::testing::Cluster::Shared();
  std::string uri;
  StorePtr store;
  FolderPtr folder;
};

// Four sessions append to one item at once: every save a session was told
// succeeded is in the item; a save over another's newer one is refused.
TEST_F(ServerStoreTest, RacingSavesOfOneItemNeverLoseAnAcknowledgedOne) {
  MessagePtr item = folder->CreateMessage();
  item->SaveChanges();
  const Bytes id = item->EntryId();
  std::vector<std::unique_ptr<ChildProcess>> writers;
  for (int w = 0; w < 4; ++w) {
    writers.push_back(std::make_unique<ChildProcess>([this, id, w](const auto& send) {
      StorePtr mine = Store::Connect(uri, StoreKind::Public);
      for (int k = 0; k < 15; ++k) {
        const std::string entry = std::string("w").append(std::to_string(w)).append("-").append(std::to_string(k));
        AppendToLog(*mine, id, entry);
        send("ack " + entry);
      }
      return 0;
    }));
  }
  std::set<std::string> acknowledged;
  for (auto& w : writers) {
    int status = -1;
    for (const std::string& line : w->Wait(&status)) {
      ASSERT_EQ(line.rfind("ack ", 0), 0u) << line;
      acknowledged.insert(line.substr(4));
    }
    EXPECT_EQ(status, 0);
  }
  EXPECT_EQ(acknowledged.size(), 60u);
  EXPECT_EQ(Log(id), acknowledged);
}

// A writer killed in the middle of its saves: every save it had reported
// is there, and this session goes on saving without waiting for it.
TEST_F(ServerStoreTest, AKilledWriterLosesNothingItAcknowledgedAndBlocksNoOne) {
  MessagePtr item = folder->CreateMessage();
  item->SaveChanges();
  const Bytes id = item->EntryId();
  ChildProcess writer([this, id](const auto& send) {
    StorePtr mine = Store::Connect(uri, StoreKind::Public);
    for (int k = 0;; ++k) {
      AppendToLog(*mine, id, std::string("k").append(std::to_string(k)));
      send("ack k" + std::to_string(k));
    }
    return 0;
  });
  std::vector<std::string> lines = writer.ReadFor(std::chrono::seconds(30), 10);
  ASSERT_EQ(lines.size(), 10u) << "the writer did not get going";
  for (const std::string& line : writer.Kill()) lines.push_back(line);
  std::set<std::string> stored = Log(id);
  for (const std::string& line : lines) EXPECT_TRUE(stored.count(line.substr(4))) << line << " was lost";
  AppendToLog(*store, id, "after the kill");
  EXPECT_TRUE(Log(id).count("after the kill"));
}

// What another session adds, changes and removes in a watched folder is
// heard, in order, and the session's own writes are not told back to it.
TEST_F(ServerStoreTest, AnotherSessionsChangesReachTheFeed) {
  auto feed = store->OpenServerFeed();
  ASSERT_TRUE(feed);
  FolderPtr elsewhere = store->GetDefaultFolder(DefaultFolder::PublicFolders)->CreateSubfolder("Elsewhere");
  feed->Watch(folder->Id());
  EXPECT_TRUE(feed->Watches(folder->Id()));
  StorePtr other = Store::Connect(uri, StoreKind::Public);
  MessagePtr theirs = other->OpenFolder(folder->EntryId())->CreateMessage();
  theirs->SaveChanges();
  theirs->Set(tags::PR_SUBJECT, PropValue::String("changed"));
  theirs->SaveChanges();
  other->OpenFolder(elsewhere->EntryId())->CreateMessage()->SaveChanges();
  MessagePtr mine = folder->CreateMessage();
  mine->SaveChanges();
  theirs->Delete(DeleteMode::Soft);
  const std::vector<ContentChange> expected = {
      {ContentChange::Kind::Added, folder->Id(), theirs->Id()},
      {ContentChange::Kind::Changed, folder->Id(), theirs->Id()},
      {ContentChange::Kind::Removed, folder->Id(), theirs->Id()},
  };
  std::vector<ContentChange> heard;
  for (int tries = 0; tries < 300 && heard.size() < expected.size(); ++tries) {
    for (const auto& c : feed->Take()) heard.push_back(c);
    if (heard.size() < expected.size()) usleep(10000);
  }
  EXPECT_EQ(heard, expected);
  // The kept contents list of this session sees the other's commit at once.
  EXPECT_EQ(folder->ContentIds(false), folder->ReadContentIds(false));
  EXPECT_EQ(folder->ContentIds(false), std::vector<ObjectId>{mine->Id()});
  EXPECT_EQ(store->OpenServerFeed() != nullptr, true);
  EXPECT_EQ(Store::Create(":memory:", StoreKind::Public)->OpenServerFeed(), nullptr);
}

// Two programs making the store of one empty database at once end on one
// store; a database that holds other tables is not taken for one.
TEST_F(ServerStoreTest, OneStoreADatabaseMadeOnceAndNoOneElsesTaken) {
  const std::string fresh = cluster.NewDatabase();
  std::vector<std::unique_ptr<ChildProcess>> starters;
  for (int k = 0; k < 3; ++k) {
    starters.push_back(std::make_unique<ChildProcess>([fresh](const auto& send) {
      StorePtr s = Store::Connect(fresh, StoreKind::Public);
      send(ToHex(s->EntryId()));
      return 0;
    }));
  }
  std::set<std::string> ids;
  for (auto& s : starters) {
    int status = -1;
    for (const auto& line : s->Wait(&status)) ids.insert(line);
    EXPECT_EQ(status, 0);
  }
  EXPECT_EQ(ids.size(), 1u) << "every program opened the same store";
  EXPECT_EQ(ids.count(ToHex(Store::Connect(fresh, StoreKind::Public)->EntryId())), 1u);

  const std::string foreign = cluster.NewDatabase();
  {
    pg::Connection raw(foreign, sql::Failure{1, "test"});
    raw.Exec("CREATE TABLE invoices(id INT)");
  }
  const AutomationError e = qv::testing::Raised([&] { Store::Connect(foreign, StoreKind::Public); });
  EXPECT_EQ(e.Number(), err::CORRUPT_DATA);
  EXPECT_NE(e.Description().find("is not a Quorvel store"), std::string::npos) << e.Description();
}

// Each failure names the store and never its password: a server that is
// not running, a refused login, the server gone in a session and back.
TEST_F(ServerStoreTest, FailuresNameTheStoreAndASessionOutlivesTheServersRestart) {
  const AutomationError down = qv::testing::Raised([&] { Store::Connect(cluster.UriWithoutServer(), StoreKind::Public); });
  EXPECT_EQ(down.Number(), err::NETWORK_ERROR);
  EXPECT_NE(down.Description().find("Could not connect to the server store postgresql:///nothing"),
            std::string::npos)
      << down.Description();

  const std::string withPassword = cluster.Uri("postgres", "nobody_at_all") + "&password=s3cret";
  const AutomationError refused = qv::testing::Raised([&] { Store::Connect(withPassword, StoreKind::Public); });
  EXPECT_EQ(refused.Number(), err::NO_ACCESS) << refused.Description();
  EXPECT_NE(refused.Description().find("nobody_at_all"), std::string::npos);
  EXPECT_EQ(refused.Description().find("s3cret"), std::string::npos) << refused.Description();

  MessagePtr m = folder->CreateMessage();
  m->Set(tags::PR_SUBJECT, PropValue::String("before"));
  m->SaveChanges();
  ASSERT_TRUE(cluster.Stop());
  m->Set(tags::PR_SUBJECT, PropValue::String("while down"));
  const AutomationError gone = qv::testing::Raised([&] { m->SaveChanges(); });
  EXPECT_EQ(gone.Number(), err::NETWORK_ERROR) << gone.Description();
  EXPECT_NE(gone.Description().find("cannot be reached"), std::string::npos) << gone.Description();
  EXPECT_NE(gone.Description().find(store->Path()), std::string::npos) << gone.Description();
  ASSERT_TRUE(cluster.Start());
  // The same session saves again once the server is back: its unsaved edit
  // was kept, nothing was half written.
  m->SaveChanges();
  EXPECT_EQ(store->OpenMessage(m->EntryId())->GetString(tags::PR_SUBJECT), "while down");
  EXPECT_EQ(Store::Connect(uri, StoreKind::Public)->OpenMessage(m->EntryId())->GetString(tags::PR_SUBJECT),
            "while down");

  // A server restarted while the session did nothing costs it nothing: its
  // next read and its next save go to a new connection.
  ASSERT_TRUE(cluster.Stop());
  ASSERT_TRUE(cluster.Start());
  EXPECT_EQ(store->OpenMessage(m->EntryId())->GetString(tags::PR_SUBJECT), "while down");
  ASSERT_TRUE(cluster.Stop());
  ASSERT_TRUE(cluster.Start());
  m->Set(tags::PR_SUBJECT, PropValue::String("after two restarts"));
  m->SaveChanges();
  EXPECT_EQ(Store::Connect(uri, StoreKind::Public)->OpenMessage(m->EntryId())->GetString(tags::PR_SUBJECT),
            "after two restarts");
}

}  // namespace
}  // namespace qv::mapi
