// The mailbox item behind a public appointment or task: the user's own
// copy, the owner's copy through the owner's store or account, and what
// finds nothing.
#include <gtest/gtest.h>

#include <string>

#include "addin/runtime/item_fields.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/runtime/test_support/store_faces_fixture.h"
#include "addin/stores/cls_cdo.h"
#include "addin/stores/mailbox_item.h"
#include "addin/stores/mapi_message.h"
#include "addin/stores/tests/store_parts_fixture.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"
#include "platform/mapi/addressbook.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/store.h"
#include "platform/outlook/explorer.h"

namespace qv::stores::test {
namespace {

using runtime::test::FakeObject;

// Stands in for the owner lookups that MailboxItems is lent. Stores and folders come from the real
// CDO session of the fixture, while `storeOpens` and `account` let a test choose which route to
// the owner's copy is open.
class OwnersFake : public MailboxOwners {
 public:
  OwnersFake(const Variant& cdo, mapi::Profile& profile) : cdo_(cdo), profile_(profile) {}
  bool storeOpens = true;
  std::string account;  // the owner entry's PR_ACCOUNT
  Variant GetInfoStoreFromID(const std::string& storeId) override {
    // A store that does not open is answered with Nothing here, not with an error.
    if (!storeOpens) return Variant::Nothing();
    return CallMember(cdo_, "GetInfoStore", {Variant(storeId)});
  }
  Variant GetStoreOwnerAddressEntry(const std::string&) override {
    auto entry = FakeObject::Make("AddressEntry");
    // The getter holds its own copy, so an entry already handed out keeps its account when a test
    // changes `account` later. It gives that account whatever field it is asked for.
    std::string a = account;
    entry->WithGetter("Fields", [a](Args&) { return Variant(a); });
    return Variant(entry);
  }
  Variant ResolveRecipient(const std::string& name) override {
    // Only names in the profile's address book resolve. The recipient handed back has no members,
    // so it serves as a yes or no.
    if (!profile_.Book().TryResolve(name)) return Variant::Nothing();
    return Variant(FakeObject::Make("Recipient"));
  }
  Variant OutlookFolder2MapiFolder(const Variant& folder) override {
    // The folder is opened again in the CDO session by its entry ID and store ID, since the
    // Outlook object itself belongs to another object model.
    return CallMember(cdo_, "GetFolder", {GetMember(folder, "EntryID"), GetMember(folder, "StoreID")});
  }

 private:
  // Both are references to what the fixture owns and must outlive this object.
  const Variant& cdo_;
  mapi::Profile& profile_;
};

class MailboxItemTest : public StorePartsTest {
 protected:
  void SetUp() override {
    StorePartsTest::SetUp();
    LogOnCdo();
    mapi::StoreOptions dave;
    dave.ownerName = "Dave Other";
    dave.alias = "dave";
    daves = store.profile->CreateStore(mapi::StoreKind::Mailbox, dave);
    // The alias is what ResolveRecipient later looks up when a test sets the account to "dave";
    // without this entry the route through the account would end there.
    store.profile->Book().Add(mapi::AddressEntry::Exchange("Dave Other", "dave", "dave@quorvel.test"));
    owners = std::make_unique<OwnersFake>(cdoSession, *store.profile);
    neighbours.mapiUtils = [&] { return MAPIUtils(objects); };
    neighbours.getItemClassFromItem = [](const Variant&, bool&) { return Variant::Nothing(); };
    neighbours.fieldPrefix = [] { return std::string("qv"); };
    neighbours.outlookMessage2MapiMessage = [&](const Variant& item, std::string& storeId) {
      return OutlookMessage2MapiMessage(objects, item, storeId);
    };
    neighbours.safeItem = [](const Variant&, bool&) { return Variant::Nothing(); };
    neighbours.getSearchKey = [&](const Variant& item) { return KeyOf(item); };
    // A public task and the mailbox items that stand behind it.
    publicTask = mapi::testing::AddMessage(*store.System("Tasks"), "Call back", "IPM.Task");
  }
  // Reads the binary property through the MAPI utilities and turns it into a string. The
  // neighbours and KeyIdentity both come here, so keys compared in a search have the same form.
  std::string KeyOf(const Variant& item) {
    Variant utils = MAPIUtils(objects);
    return CallMember(utils, "HrArrToString",
                      {CallMember(utils, "HrGetOneProp", {item, Variant::Long(0x300B0102)})})
        .ToString();
  }
  // Opens the message through the client by entry ID and store ID, which gives the kind of item
  // object that GetMailBoxItemFromPublic is passed.
  Variant ClientItem(const mapi::MessagePtr& m) {
    return CallMember(NameSpace(), "GetItemFromID",
                      {Variant(mapi::ToHex(m->EntryId())), Variant(mapi::ToHex(m->GetStore()->EntryId()))});
  }
  void NameOwnersStore(const mapi::StorePtr& owner) {
    // The owner's store ID goes on the public task as hex text in qvStoreID. It is saved at once
    // because Find opens the task anew by its ID.
    mapi::testing::SetUserProperty(*publicTask, "qvStoreID", mapi::ToHex(owner->EntryId()));
    publicTask->SaveChanges();
  }
  // Turns the result into text so that a test can compare it in one line: the found item's entry
  // ID in hex, or the word "Nothing", which no hex ID can equal.
  std::string Find(const mapi::MessagePtr& m) {
    Variant found = Items().GetMailBoxItemFromPublic(ClientItem(m));
    return found.IsNothing() ? "Nothing" : GetMember(found, "EntryID").ToString();
  }
  // Built afresh for each call from the fixture's parts. It dereferences `search` and `owners`, so
  // it may be called only after SetUp.
  MailboxItems Items() { return {tracer, objects, fields, prefix, identity, *search, *owners}; }
  long ExplorerCount() { return GetMember(GetMember(objects.Application, "Explorers"), "Count").ToLong(); }

  struct PrefixQv : runtime::FieldPrefix {
    std::string Prefix() override { return "qv"; }
  } prefix;
  struct KeyIdentity : runtime::ItemIdentity {
    // Only the pointer is stored while the fixture is still being constructed; KeyOf is first
    // called through it once a test runs.
    explicit KeyIdentity(MailboxItemTest* owner) : test(owner) {}
    MailboxItemTest* test;
    Variant SafeItem(const Variant&, bool&) override { return Variant::Nothing(); }
    std::string SearchKey(const Variant& item) override { return test->KeyOf(item); }
  } identity{this};
  runtime::test::FakeFieldNeighbours neighbours;
  // One fake fills four roles, hence the repeated argument. It has to be declared before `fields`,
  // which is constructed from it.
  runtime::ItemFields fields{neighbours, neighbours, neighbours, neighbours, boxes, tracer};
  std::unique_ptr<OwnersFake> owners;
  mapi::StorePtr daves;
  mapi::MessagePtr publicTask;
};

TEST_F(MailboxItemTest, TheUsersOwnCopyIsFoundBySearchKey) {
  // The task carries no qvStoreID here, so the copy in the user's own Tasks folder must be found
  // without asking for an owner.
  auto own = publicTask->CopyTo(*store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Tasks));
  const long explorers = ExplorerCount();
  EXPECT_EQ(Find(publicTask), mapi::ToHex(own->EntryId()));
  EXPECT_EQ(ExplorerCount(), explorers) << "no explorer is opened for the user's own item";
}

TEST_F(MailboxItemTest, TheOwnersCopyThroughTheOwnersStore) {
  auto davesCopy = publicTask->CopyTo(*daves->GetDefaultFolder(mapi::DefaultFolder::Tasks));
  // The copy lies only in Dave's store, which opens in this test, so the ID on the task is enough
  // and no account is needed.
  NameOwnersStore(daves);
  EXPECT_EQ(Find(publicTask), mapi::ToHex(davesCopy->EntryId()));
}

TEST_F(MailboxItemTest, AnOwnersStoreThatDoesNotOpenLeadsThroughTheAccountToQvSearchKey) {
  // A separate message and not a copy, so the public task's search key is tied to it only by the
  // qvSearchKey property set next.
  auto davesItem = mapi::testing::AddMessage(*daves->GetDefaultFolder(mapi::DefaultFolder::Tasks), "Call back", "IPM.Task");
  mapi::testing::SetUserProperty(*davesItem, "qvSearchKey", mapi::ToHex(publicTask->SearchKey()));
  davesItem->SaveChanges();
  NameOwnersStore(daves);
  // The task still names Dave's store, but opening it now gives Nothing. The search has to go on
  // from the store owner's account, "dave", to the recipient and his Tasks folder.
  owners->storeOpens = false;
  owners->account = "dave";

  const long explorers = ExplorerCount();
  EXPECT_EQ(Find(publicTask), mapi::ToHex(davesItem->EntryId()));
  ASSERT_EQ(ExplorerCount(), explorers + 1) << "the owner's Tasks folder is opened in front of the user";
  // Explorers are counted from 1, so the new one has the old count plus one: with one explorer
  // before, it is item 2.
  Variant opened = CallMember(GetMember(objects.Application, "Explorers"), "Item", {Variant::Long(explorers + 1)});
  EXPECT_EQ(GetMember(GetMember(opened, "CurrentFolder"), "EntryID").ToString(),
            mapi::ToHex(daves->GetDefaultFolder(mapi::DefaultFolder::Tasks)->EntryId()));

  // The same search again must find the same item while the count of explorers stays where the
  // first search left it.
  EXPECT_EQ(Find(publicTask), mapi::ToHex(davesItem->EntryId()));
  EXPECT_EQ(ExplorerCount(), explorers + 1) << "an explorer already on the folder is brought up instead";
}

TEST_F(MailboxItemTest, WhatFindsNothing) {
  // A copy does exist in Dave's store, yet nothing on the public task leads to it.
  publicTask->CopyTo(*daves->GetDefaultFolder(mapi::DefaultFolder::Tasks));
  EXPECT_EQ(Find(publicTask), "Nothing") << "no StoreID property and not in the user's own folders";

  auto note = mapi::testing::AddMessage(*store.System("Tasks"), "A note", "IPM.Note");
  // The copy lies in the user's own Inbox, so it is the message class IPM.Note that makes the
  // search give up, not the lack of a copy.
  note->CopyTo(*store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Inbox));
  EXPECT_EQ(Find(note), "Nothing") << "neither appointment nor task";
  EXPECT_TRUE(Items().GetMailBoxItemFromPublic(Variant::Nothing()).IsNothing());

  // Now the task names the store that holds the copy from the start of this test, but the store
  // does not open and the owner entry gives an empty account, which closes both routes.
  NameOwnersStore(daves);
  owners->storeOpens = false;
  owners->account = "";
  EXPECT_EQ(Find(publicTask), "Nothing") << "an owner without an account";
}

}  // namespace
}  // namespace qv::stores::test
