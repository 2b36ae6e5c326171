// Where the client makes a response (a reply, a reply to all, a forward):
// in the Drafts of the answered item's store, and for an item of a store
// that has no Drafts - a public folder's - in the Drafts of the user's own
// mailbox.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"

namespace qv::outlook::testing {
namespace {

class ResponsesTest : public ClientTest {};

TEST_F(ResponsesTest, AResponseIsMadeInTheDraftsOfTheItemsStoreElseOfTheMailbox) {
  ASSERT_TRUE(fixture.publicStore);
  auto publicRoot = fixture.publicStore->GetDefaultFolder(mapi::DefaultFolder::PublicFolders);
  auto publicMail = session->WrapMessage(publicRoot->CreateMessage(false));
  publicMail->SetField("MessageClass", "IPM.Note");
  publicMail->SetField("Subject", "Engine plans");
  publicMail->Save();
  auto inboxMail = session->WrapMessage(Folder(olFolderInbox)->CreateMessage(false));
  inboxMail->SetField("MessageClass", "IPM.Note");
  inboxMail->SetField("Subject", "Order 42");
  inboxMail->Save();
  const auto drafts = Folder(olFolderDrafts)->EntryId();

  struct Row {
    const char* what;
    std::function<ItemPtr(Item&)> respond;
    const char* prefix;
  };
  const std::vector<Row> rows = {
      {"reply", [](Item& i) { return i.Reply(false); }, "RE: "},
      {"reply to all", [](Item& i) { return i.Reply(true); }, "RE: "},
      {"forward", [](Item& i) { return i.Forward(); }, "FW: "},
  };
  for (const auto& row : rows) {
    for (const ItemPtr& answered : {publicMail, inboxMail}) {
      SCOPED_TRACE(std::string(row.what) + " to " + answered->Subject());
      ItemPtr response = row.respond(*answered);
      ASSERT_TRUE(response);
      EXPECT_EQ(response->Subject(), row.prefix + answered->Subject());
      response->Save();
      EXPECT_EQ(response->ParentFolder()->EntryId(), drafts);
    }
  }
}

}  // namespace
}  // namespace qv::outlook::testing
