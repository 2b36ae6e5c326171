// What the search for a public item's mailbox copy is lent: only mailbox
// stores of the profile are opened for a store ID read from an item.
#include <gtest/gtest.h>

#include <string>

#include "addin/stores/mailbox_owners.h"
#include "addin/stores/store_folders.h"
#include "addin/stores/test_support/store_session_fixture.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/store.h"

namespace qv::stores {
namespace {

class MailboxOwnersTest : public test::StoreSessionTest {
 protected:
  void SetUp() override {
    StoreSessionTest::SetUp();
    LogOn();
  }
  // Declared before `owners`, which is built on its conversion part.
  StoreFolders folders{context, classes};
  ProfileMailboxOwners owners{classes, folders.conversion, neighbours};
};

TEST_F(MailboxOwnersTest, AStoreIdFromAnItemOpensOnlyAMailboxOfTheProfile) {
  mapi::StoreOptions bob;
  bob.ownerName = "Bob Builder";
  bob.alias = "bob";
  auto bobs = store.profile->CreateStore(mapi::StoreKind::Mailbox, bob);
  // The calls go through the interface, as MailboxItems makes them.
  MailboxOwners& asked = owners;
  EXPECT_EQ(GetMember(asked.GetInfoStoreFromID(mapi::ToHex(bobs->EntryId())), "ID").ToString(),
            mapi::ToHex(bobs->EntryId()));
  // The public store and the file store belong to the profile but are not mailboxes, and the last
  // ID is written out by hand. An ID read from an item can be edited, so each of these must raise
  // an error and open nothing.
  for (const std::string& edited : {mapi::ToHex(store.publicStore->EntryId()), mapi::ToHex(store.file->EntryId()),
                                    std::string("0000000038A1BB1005E5101AA1BB08002B2A56C2")}) {
    try {
      asked.GetInfoStoreFromID(edited);
      // Reached only if no error was raised. It records the failure with the ID and lets the loop
      // go on to the next one.
      ADD_FAILURE() << edited;
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.Number(), err::InvalidCall);
      // Only this part of the description is checked, so the text around it may change.
      EXPECT_NE(e.Description().find("is not a mailbox store of this profile"), std::string::npos);
    }
  }
  EXPECT_EQ(GetMember(asked.GetStoreOwnerAddressEntry(mapi::ToHex(bobs->EntryId())), "Name").ToString(), "Bob Builder");
  EXPECT_EQ(GetMember(asked.ResolveRecipient("carol"), "Name").ToString(), "Carol Jones");
  Variant cdoFolder = asked.OutlookFolder2MapiFolder(OutlookFolder(store.root));
  // The same entry ID on both sides shows that the CDO folder is the Outlook folder that was
  // passed in.
  EXPECT_EQ(GetMember(cdoFolder, "ID").ToString(), mapi::ToHex(store.root->EntryId()));
}

}  // namespace
}  // namespace qv::stores
