// The ACL component beside CDO: an ACLObject bound to a CDO folder lists
// the folder's access entries, adds, changes and deletes them, and Update
// writes them into the folder, where the store's own reading finds them.
#include <gtest/gtest.h>

#include "platform/automation/progid.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/cdo/acl.h"
#include "platform/cdo/cdo.h"
#include "platform/mapi/acl.h"
#include "platform/mapi/errors.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/test_support/store_builder.h"

namespace qv::cdo {
namespace {

class AclComponentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterProgIds(f.profile);
    session = Variant(CreateObject("MAPI.Session"));
    CallMember(session, "Logon");
    cdoFolder = CallMember(session, "GetFolder", {Variant(mapi::ToHex(folder->EntryId())),
                                                  Variant(mapi::ToHex(folder->GetStore()->EntryId()))});
  }
  void TearDown() override {
    ProgIdRegistry::Instance().Unregister("MAPI.Session");
    ProgIdRegistry::Instance().Unregister("MSExchange.ACLObject");
    ProgIdRegistry::Instance().Unregister("MSExchange.ACE");
  }
  Variant Bound() {
    Variant acl(CreateObject("MSExchange.ACLObject"));
    Target(acl).Set("CDOItem", cdoFolder);
    return acl;
  }
  Variant NewAce(const std::string& id, std::int32_t rights) {
    Variant ace(CreateObject("MSExchange.ACE"));
    LetMember(ace, "ID", Variant(id));
    LetMember(ace, "Rights", Variant::Long(rights));
    return ace;
  }
  std::string IdOf(const char* who) { return mapi::ToHex(f.profile->Book().Resolve(who).EntryId()); }

  mapi::testing::StoreFixture f = mapi::testing::StoreBuilder().Build();
  mapi::FolderPtr folder = f.System("Contacts");
  Variant session;
  Variant cdoFolder;
};

TEST_F(AclComponentTest, AFolderWithoutAListShowsTheDefaultEntryWithTheOwnersRole) {
  Variant aces = GetMember(Bound(), "ACEs");
  ASSERT_EQ(GetMember(aces, "Count").ToLong(), 1);
  Variant ace = CallMember(aces, "Item", {Variant::Long(1)});
  EXPECT_EQ(TypeNameOf(ace), "ACE");
  EXPECT_EQ(GetMember(ace, "ID").ToString(), kAceDefaultId);
  EXPECT_EQ(GetMember(ace, "Rights").ToLong(), mapi::rights::RoleOwner);
}

TEST_F(AclComponentTest, AddedEntriesAreWrittenByUpdateAndReadByTheStore) {
  Variant acl = Bound();
  Variant aces = GetMember(acl, "ACEs");
  LetMember(CallMember(aces, "Item", {Variant(kAceDefaultId)}), "Rights", Variant::Long(mapi::rights::Visible));
  CallMember(aces, "Add", {NewAce(IdOf("bob"), mapi::rights::RoleOwner)});
  CallMember(aces, "Add", {NewAce(kAceAnonymousId, mapi::rights::None)});
  // Nothing reaches the folder before Update.
  EXPECT_FALSE(mapi::HasAcl(*folder));
  CallMember(acl, "Update");
  auto kept = mapi::ReadAcl(*folder);
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[0].memberId, mapi::kAclDefaultMember);
  EXPECT_EQ(kept[0].rights, mapi::rights::Visible);
  EXPECT_EQ(mapi::ToHex(kept[1].memberEntryId), IdOf("bob"));
  EXPECT_EQ(kept[2].memberId, mapi::kAclAnonymousMember);
  // A second ACLObject sees the same list; an entry is found by its ID in any case.
  Variant again = GetMember(Bound(), "ACEs");
  EXPECT_EQ(GetMember(again, "Count").ToLong(), 3);
  EXPECT_EQ(GetMember(CallMember(again, "Item", {Variant(vb::LCase(IdOf("bob")))}), "Rights").ToLong(),
            mapi::rights::RoleOwner);
}

TEST_F(AclComponentTest, AddingAnIdAlreadyListedReplacesItsRightsAndDeleteRemovesIt) {
  mapi::WriteAcl(*folder, {{mapi::kAclDefaultMember, {}, "Default", mapi::rights::ReadAny},
                           {0, f.profile->Book().Resolve("carol").EntryId(), "Carol", mapi::rights::ReadAny}});
  Variant acl = Bound();
  Variant aces = GetMember(acl, "ACEs");
  CallMember(aces, "Add", {NewAce(IdOf("carol"), mapi::rights::All)});
  EXPECT_EQ(GetMember(aces, "Count").ToLong(), 2);
  CallMember(aces, "Delete", {Variant(kAceDefaultId)});
  CallMember(acl, "Update");
  auto kept = mapi::ReadAcl(*folder);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].rights, mapi::rights::All);
  EXPECT_EQ(mapi::RightsOf(*folder, f.profile->CurrentUser().EntryId()), mapi::rights::None);
}

TEST_F(AclComponentTest, WhatCannotBeBoundOrAddedIsRefusedAndChangesNothing) {
  Variant unbound(CreateObject("MSExchange.ACLObject"));
  EXPECT_EQ(ErrorNumberOf([&] { GetMember(unbound, "ACEs"); }), mapi::err::NOT_INITIALIZED);
  EXPECT_EQ(ErrorNumberOf([&] { Target(unbound).Set("CDOItem", session); }), mapi::err::INVALID_PARAMETER);
  Variant acl = Bound();
  Variant aces = GetMember(acl, "ACEs");
  EXPECT_EQ(ErrorNumberOf([&] { CallMember(aces, "Add", {NewAce("not hex", 1)}); }), mapi::err::INVALID_ENTRYID);
  EXPECT_EQ(ErrorNumberOf([&] { CallMember(aces, "Add", {session}); }), mapi::err::INVALID_PARAMETER);
  EXPECT_EQ(ErrorNumberOf([&] { CallMember(aces, "Item", {Variant::Long(2)}); }), mapi::err::NOT_FOUND);
  EXPECT_EQ(ErrorNumberOf([&] { CallMember(aces, "Delete", {Variant(IdOf("bob"))}); }), mapi::err::NOT_FOUND);
  EXPECT_EQ(GetMember(aces, "Count").ToLong(), 1);
  EXPECT_FALSE(mapi::HasAcl(*folder));
}

TEST_F(AclComponentTest, ADamagedListCannotBeBound) {
  folder->Set(mapi::tags::PR_ACL_DATA, mapi::PropValue::Binary({1, 2, 3}));
  Variant acl(CreateObject("MSExchange.ACLObject"));
  EXPECT_EQ(ErrorNumberOf([&] { Target(acl).Set("CDOItem", cdoFolder); }), mapi::err::CORRUPT_DATA);
  EXPECT_EQ(ErrorNumberOf([&] { GetMember(acl, "ACEs"); }), mapi::err::NOT_INITIALIZED);
}

TEST_F(AclComponentTest, ForEachWalksTheEntriesInOrder) {
  mapi::WriteAcl(*folder, {{0, f.profile->Book().Resolve("bob").EntryId(), "Bob", 1},
                           {mapi::kAclDefaultMember, {}, "Default", 2}});
  std::vector<std::string> ids;
  for (const Variant& ace : Target(GetMember(Bound(), "ACEs")).Enumerate()) ids.push_back(GetMember(ace, "ID").ToString());
  EXPECT_EQ(ids, (std::vector<std::string>{IdOf("bob"), kAceDefaultId}));
}

}  // namespace
}  // namespace qv::cdo
