// The store queries scripts ask through ClientObject.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "addin/parameters/client_object.h"
#include "addin/parameters/client_object_members.h"
#include "addin/parameters/test_support/parameter_test_support.h"
#include "addin/stores/client_store_queries.h"
#include "addin/stores/test_support/store_session_fixture.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/store.h"

namespace qv::stores::test {
namespace {

// Joins two sets of test parts: the store session supplies the classification that answers, and
// `parts` the client object through which a script asks.
class ClientStoreQueriesTest : public StoreSessionTest {
 protected:
  void SetUp() override {
    StoreSessionTest::SetUp();
    LogOn();
  }
  static std::string QueriesStoreId(const mapi::StorePtr& s) { return mapi::ToHex(s->EntryId()); }

  parameters::test::SessionParts parts;
};

TEST_F(ClientStoreQueriesTest, ScriptsAskTheSessionsClassification) {
  auto queries = std::make_unique<ClientStoreQueries>(classes);
  // The members are handed over by reference, so `queries` has to live until the session parts
  // have ended; the end of the test keeps to that order.
  parameters::test::HandMembers(parts.client, *queries);
  Variant client(ObjectPtr(ClientObject::Create(parts.client)));

  Variant found = CallMember(client, "GetInfoStoreFromID", {Variant(QueriesStoreId(store.mailbox))});
  ASSERT_TRUE(found.IsObject() && !found.IsNothing());
  EXPECT_EQ(GetMember(found, "ID").ToString(), QueriesStoreId(store.mailbox));
  EXPECT_TRUE(CallMember(client, "GetInfoStoreFromID", {Variant("00FF")}).IsNothing());
  // An object in place of the id text is answered with Nothing, as an unknown id is, so a script
  // needs no error handling for it.
  EXPECT_TRUE(CallMember(client, "GetInfoStoreFromID", {Variant(ObjectPtr(client.AsObject()))}).IsNothing())
      << "no text, no store, no error";
  EXPECT_TRUE(CallMember(client, "GetInfoStoreFromID", {Variant("")}).IsNothing()) << "not the default store";

  const struct {
    const char* what;
    Variant object;
    bool isPublic;
  } cases[] = {
      {"public folder", OutlookFolder(store.root), true},
      {"mailbox folder", OutlookFolder(store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Contacts)), false},
      {"personal folders file", OutlookFolder(store.fileRoot), false},
      {"nothing", Variant::Nothing(), false},
  };
  for (const auto& c : cases) EXPECT_EQ(CallMember(client, "IsPublicStore", {c.object}).ToBool(), c.isPublic) << c.what;
  // The key is the prefix followed by the store's hex id. Finding it in the fixture's cache shows
  // that the queries went through the session's classification and not through one of their own.
  EXPECT_TRUE(cache.Contains(std::string(kPublicStoreKey) + QueriesStoreId(store.publicStore)))
      << "the classification's own cache";

  // The session ends first and the queries are destroyed after it. The client object made earlier
  // outlives both, and must raise ObjectNotSet instead of reaching the destroyed queries.
  parts.client.End();
  queries.reset();
  EXPECT_EQ(ErrorNumberOf([&] { CallMember(client, "IsPublicStore", {OutlookFolder(store.root)}); }),
            err::ObjectNotSet)
      << "the members leave with the session";
  // A client object created after the end is refused in the same way, so the check does not depend
  // on when the object was made.
  Variant later(ObjectPtr(ClientObject::Create(parts.client)));
  EXPECT_EQ(ErrorNumberOf([&] { CallMember(later, "GetInfoStoreFromID", {Variant("00FF")}); }), err::ObjectNotSet)
      << "no longer a member of a session that runs";
}

}  // namespace
}  // namespace qv::stores::test
