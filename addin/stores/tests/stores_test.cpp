// The program-wide MAPIUtils of clsCDO, the CDO message of a client item,
// and the services the store session lends.
#include <gtest/gtest.h>

#include <string>

#include "addin/parameters/client_session.h"
#include "addin/stores/cls_cdo.h"
#include "addin/stores/mapi_message.h"
#include "addin/stores/store_services.h"
#include "addin/stores/test_support/store_session_fixture.h"
#include "platform/automation/progid.h"
#include "platform/mapi/proptags.h"
#include "platform/outlook/application.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/item.h"

namespace qv::stores {
namespace {

// The tests here lean on the order of things: each first asks before LogOn, where the session
// gives nothing, then logs on and asks again, so what is found afterwards can only come from the
// logon.
class StoresTest : public test::StoreSessionTest {
 protected:
  // Saved before it is handed back, because the tests go on to look the contact up by its entry ID
  // and store ID; an item never saved gives no CDO message, as OutlookMessage2MapiMessage below
  // checks.
  outlook::ItemPtr SavedContact(const std::string& name) {
    auto c = client->App()->CreateItem(outlook::olContactItem);
    c->SetField("FullName", name);
    c->Save();
    return c;
  }
};

TEST_F(StoresTest, LogonMakesTheSessionAndTheProgramWideMAPIUtils) {
  EXPECT_TRUE(CdoSession(objects).IsNothing());
  EXPECT_TRUE(MAPIUtils(objects).IsNothing());

  LogOn();
  ASSERT_FALSE(CdoSession(objects).IsNothing());
  EXPECT_EQ(TypeNameOf(CdoSession(objects)), "Session");
  EXPECT_EQ(TypeNameOf(MAPIUtils(objects)), "MAPIUtils");
  // The two objects themselves are compared, so a second Session of the same type would fail here.
  EXPECT_EQ(GetMember(runtime::ObjectOf(objects.CDO), "Session").AsObject(), CdoSession(objects).AsObject())
      << "the runtime's session objects hold clsCDO, read late-bound";

  // MAPIUtils works on the session's profile: it reads what the client saved.
  auto contact = SavedContact("Read Through Utils");
  Variant name = CallMember(MAPIUtils(objects), "HrGetOneProp",
                            {Variant(contact), Variant::Long(mapi::tags::PR_DISPLAY_NAME)});
  EXPECT_EQ(name.Text(), "Read Through Utils");

  // Logoff takes away the session but leaves the MAPIUtils in place, so the two must not be tied
  // to one lifetime.
  cdo->Logoff();
  EXPECT_TRUE(CdoSession(objects).IsNothing());
  EXPECT_FALSE(cdo->Active());
  EXPECT_EQ(TypeNameOf(MAPIUtils(objects)), "MAPIUtils") << "the program-wide MAPIUtils outlives the logoff";
}

TEST_F(StoresTest, OutlookMessage2MapiMessage) {
  auto contact = SavedContact("Converted");
  std::string storeId;
  EXPECT_TRUE(OutlookMessage2MapiMessage(objects, Variant(contact), storeId).IsNothing()) << "no CDO session yet";

  LogOn();
  // Emptied again because a store ID that is not empty is used as given, so anything left by the
  // first call would stop the second from filling it.
  storeId.clear();
  Variant message = OutlookMessage2MapiMessage(objects, Variant(contact), storeId);
  ASSERT_EQ(TypeNameOf(message), "Message");
  EXPECT_EQ(GetMember(message, "Subject").Text(), contact->Subject());
  EXPECT_EQ(GetMember(message, "ID").Text(), contact->EntryId());
  EXPECT_EQ(storeId, contact->StoreId()) << "the caller's store ID is filled";

  // The ID names no store of the session, so the lookup must fail rather than fall back on the
  // item's own store.
  std::string wrongStore = "00";
  EXPECT_TRUE(OutlookMessage2MapiMessage(objects, Variant(contact), wrongStore).IsNothing());
  EXPECT_EQ(wrongStore, "00") << "a store ID given is kept";

  std::string none;
  EXPECT_TRUE(OutlookMessage2MapiMessage(objects, Variant::Nothing(), none).IsNothing());
  auto unsaved = client->App()->CreateItem(outlook::olContactItem);
  EXPECT_TRUE(OutlookMessage2MapiMessage(objects, Variant(unsaved), none).IsNothing());
}

// The services are built before the logon and asked again after it. They must therefore read the
// session objects at each call; a MAPIUtils remembered at construction would still be Nothing
// here.
TEST_F(StoresTest, WhatTheStoreSessionLendsToFieldAccess) {
  StoreServices services{objects};
  runtime::StoreAccess& fields = services;
  EXPECT_TRUE(fields.MAPIUtils().IsNothing());
  EXPECT_TRUE(client_object::CdoSession(objects).IsNothing());

  LogOn();
  EXPECT_EQ(fields.MAPIUtils().AsObject(), MAPIUtils(objects).AsObject());
  EXPECT_EQ(client_object::CdoSession(objects).AsObject(), CdoSession(objects).AsObject())
      << "what ClientObject.Session gives";
  auto contact = SavedContact("Hooked");
  std::string storeId;
  EXPECT_EQ(TypeNameOf(fields.CdoMessageOf(Variant(contact), storeId)), "Message");
  EXPECT_EQ(storeId, contact->StoreId());
}

// A cleanup that returns quietly reaches ADD_FAILURE, and an error of another type escapes the
// catch, so the first half passes only on an AutomationError numbered 91, Visual Basic's error for
// an object variable not set.
TEST_F(StoresTest, TheTracersCleanupNeedsTheLogon) {
  StoreServices services{objects};
  runtime::MapiCleanup& cleanup = services;
  try {
    cleanup.CleanupMAPIUtils();
    ADD_FAILURE() << "no MAPIUtils before the logon";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), 91);
  }

  LogOn();
  cleanup.CleanupMAPIUtils();
  // The cleaned-up MAPIUtils still reads what the client saved.
  auto contact = SavedContact("After Cleanup");
  Variant name = CallMember(MAPIUtils(objects), "HrGetOneProp",
                            {Variant(contact), Variant::Long(mapi::tags::PR_DISPLAY_NAME)});
  EXPECT_EQ(name.Text(), "After Cleanup");
}

}  // namespace
}  // namespace qv::stores
