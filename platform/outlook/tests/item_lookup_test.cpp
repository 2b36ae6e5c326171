// NameSpace.GetItemFromID on a store whose server goes away: while the
// server cannot be reached the client says so, with the network's error,
// never "not found" - a caller that took the item for gone would drop its
// links to it - and once the server is back the item is found again; an id
// the store does not hold is "not found" either way.
#include <gtest/gtest.h>

#include <string>

#include "platform/automation/error.h"
#include "platform/mapi/errors.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/store.h"
#include "platform/outlook/application.h"
#include "platform/outlook/errors.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"
#include "platform/pgsql/test_support/cluster.h"

namespace qv::outlook {
namespace {

class ServerItemLookupTest : public testing::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    if (!cluster.Available()) GTEST_SKIP() << cluster.WhyNot();
    Start("11.0");
    server = fixture.profile->AddStore(mapi::Store::Connect(cluster.NewDatabase(), mapi::StoreKind::Public));
    auto folder =
        server->GetDefaultFolder(mapi::DefaultFolder::PublicFolders)->CreateSubfolder("Contacts", "IPF.Contact");
    auto message = folder->CreateMessage();
    message->Set(mapi::tags::PR_MESSAGE_CLASS, mapi::PropValue::String("IPM.Contact"));
    message->Set(mapi::tags::PR_SUBJECT, mapi::PropValue::String("Ada Lovelace"));
    message->SaveChanges();
    entryId = mapi::ToHex(message->EntryId());
    storeId = mapi::ToHex(server->EntryId());
    auto other = folder->CreateMessage();
    other->SaveChanges();
    goneId = mapi::ToHex(other->EntryId());
    other->Delete(mapi::DeleteMode::Hard);
  }
  void TearDown() override {
    if (down) cluster.Start();
    ClientTest::TearDown();
  }
  // The server stopped or started when it is not so already.
  bool Server(bool up) {
    if (up == !down) return true;
    down = !up;
    return up ? cluster.Start() : cluster.Stop();
  }

  // The error number of the look-up, 0 when it found the item.
  std::int32_t LookUp(const std::string& id) {
    try {
      return session->Namespace()->GetItemFromID(id, storeId) ? 0 : -1;
    } catch (const AutomationError& e) {
      return e.Number();
    }
  }

  pg::testing::Cluster& cluster = pg::testing::Cluster::Shared();
  mapi::StorePtr server;
  std::string entryId;
  std::string storeId;
  std::string goneId;
  bool down = false;
};

TEST_F(ServerItemLookupTest, AServerNotReachedIsNoItemNotFound) {
  struct Row {
    const char* name;
    bool serverUp;
    bool gone;
    std::int32_t number;
  };
  const Row rows[] = {
      {"up, held", true, false, 0},
      {"up, deleted", true, true, err::NotFound},
      {"down, held", false, false, mapi::err::NETWORK_ERROR},
      {"down, deleted", false, true, mapi::err::NETWORK_ERROR},
      {"up again, held", true, false, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(Server(row.serverUp));
    EXPECT_EQ(LookUp(row.gone ? goneId : entryId), row.number);
  }
}

}  // namespace
}  // namespace qv::outlook
