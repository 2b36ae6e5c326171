// Internet message files written into store messages, and told apart from
// the platform's own message files: the mail files of the fuzz target's
// seeds, as mail programs and hostile senders write them.
#include "platform/mime/internet_message.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "testing/source_tree.h"
#include "testing/temp_folder.h"

namespace qv::mime {
namespace {

std::string MimeSeed(const std::string& name) { return qv::testing::SourcePath("fuzz/corpus/message_file/" + name); }

TEST(InternetMessage, ItsContentIsWrittenIntoAMessageWithoutDelivery) {
  mapi::testing::StoreFixture store = mapi::testing::StoreBuilder().Build();
  mapi::FolderPtr drafts = store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Drafts);
  mapi::MessagePtr m = drafts->CreateMessage();
  WriteMessageContent(*m, *store.profile, ReadMessageFile(MimeSeed("order-multipart-alternative.eml")));
  using namespace mapi::tags;
  EXPECT_EQ(m->GetString(PR_SUBJECT), "Order n\xC2\xB0 42");
  EXPECT_EQ(m->GetString(PR_SENDER_NAME), "Bea Link");
  EXPECT_EQ(m->GetString(PR_SENDER_EMAIL_ADDRESS), "bea@example.com");
  EXPECT_FALSE(m->GetString(PR_BODY).empty());
  EXPECT_EQ(m->RecipientRows().size(), 3u) << "two To, one Cc";
  EXPECT_TRUE(m->Get(PR_CLIENT_SUBMIT_TIME).has_value()) << "the Date: header";
  EXPECT_FALSE(m->Get(PR_MESSAGE_DELIVERY_TIME).has_value()) << "delivery is the caller's";

  // Hostile names stay as they came, attached by value: whoever saves them
  // makes them safe.
  mapi::MessagePtr hostile = drafts->CreateMessage();
  WriteMessageContent(*hostile, *store.profile, ReadMessageFile(MimeSeed("hostile-attachment-names.eml")));
  ASSERT_EQ(hostile->Attachments().size(), 3u);
  EXPECT_EQ(hostile->Attachments()[0]->Method(), mapi::ATTACH_BY_VALUE);
}

TEST(InternetMessage, ThePlatformsOwnMessageFileIsToldApart) {
  qv::testing::TempFolder folder{"mime-kinds"};
  mapi::testing::StoreFixture store = mapi::testing::StoreBuilder().Build();
  mapi::MessagePtr m =
      mapi::testing::AddMessage(*store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Inbox), "Saved", "IPM.Note");
  const std::string own = (folder.Path() / "saved.msg").string();
  m->SaveAsFile(own);
  EXPECT_TRUE(IsStoreMessageFile(own));
  EXPECT_FALSE(IsStoreMessageFile(MimeSeed("order-multipart-alternative.eml")));
  EXPECT_FALSE(IsStoreMessageFile(folder.Write("short", "SQLite").string())) << "too short to be one";
  EXPECT_FALSE(IsStoreMessageFile(folder.Path().string())) << "a folder";
  EXPECT_FALSE(IsStoreMessageFile((folder.Path() / "missing.msg").string()));
}

}  // namespace
}  // namespace qv::mime
