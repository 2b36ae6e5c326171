#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/mapi/test_support/store_builder.h"

namespace qv::mapi {
namespace {

using testing::StoreBuilder;
using testing::TempDir;

// An attachment given its bytes is the attachment a file of that name
// holding them gives: the same properties in memory and once stored, for
// names with and without an extension.
TEST(AttachmentData, BytesGivenAreTheAttachmentOfAFileHoldingThem) {
  TempDir dir;
  testing::StoreFixture f = StoreBuilder().Build();
  FolderPtr inbox = f.mailbox->GetDefaultFolder(DefaultFolder::Inbox);
  const Bytes bytes = {0x25, 0x50, 0x44, 0x46, 0x00, 0xFF, 0x0A};
  struct Case {
    const char* name;
    Bytes data;
  };
  const std::vector<Case> cases = {
      {"report.pdf", bytes}, {"archive.tar.gz", bytes}, {"README", bytes},
      {".profile", bytes},   {"trailing.", bytes},      {"empty.txt", Bytes()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = dir.File(c.name);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(c.data.data()),
                                                static_cast<std::streamsize>(c.data.size()));
    MessagePtr m = inbox->CreateMessage();
    auto fromFile = m->CreateAttachment();
    fromFile->LoadFromFile(file);
    auto fromData = m->CreateAttachment();
    fromData->LoadFromData(c.data, c.name);
    EXPECT_EQ(fromData->Props().Raw(), fromFile->Props().Raw());
    EXPECT_EQ(fromData->Get(tags::PR_ATTACH_DATA_BIN)->Bin(), c.data);
    EXPECT_TRUE(m->IsModified());
    m->SaveChanges();

    auto stored = f.mailbox->OpenMessage(m->EntryId())->Attachments();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1]->Props().Raw(), stored[0]->Props().Raw());
    const std::string out = dir.File(std::string("out-") + c.name);
    stored[1]->SaveToFile(out);
    std::ifstream in(out, std::ios::binary);
    const Bytes back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(back, c.data);
  }
}

// A display name set before the bytes is kept, as for a file.
TEST(AttachmentData, ADisplayNameSetBeforeIsKept) {
  testing::StoreFixture f = StoreBuilder().Build();
  MessagePtr m = f.mailbox->GetDefaultFolder(DefaultFolder::Inbox)->CreateMessage();
  auto a = m->CreateAttachment();
  a->Set(tags::PR_DISPLAY_NAME, PropValue::String("Quarterly figures"));
  a->LoadFromData(Bytes{1, 2, 3}, "figures.xls");
  EXPECT_EQ(a->Get(tags::PR_DISPLAY_NAME)->Str(), "Quarterly figures");
  EXPECT_EQ(a->Get(tags::PR_ATTACH_LONG_FILENAME)->Str(), "figures.xls");
  EXPECT_EQ(a->Get(tags::PR_ATTACH_EXTENSION)->Str(), ".xls");
  EXPECT_EQ(a->Method(), ATTACH_BY_VALUE);
}

// The data is copied out of an attachment that is part of its message and
// moved out of one deleted from it.
TEST(AttachmentData, TakenDataIsCopiedFromAMessagesAttachmentAndMovedFromADeletedOne) {
  testing::StoreFixture f = StoreBuilder().Build();
  MessagePtr m = f.mailbox->GetDefaultFolder(DefaultFolder::Inbox)->CreateMessage();
  const Bytes bytes = {1, 2, 3, 4};
  auto kept = m->CreateAttachment();
  kept->LoadFromData(bytes, "kept.bin");
  auto gone = m->CreateAttachment();
  gone->LoadFromData(bytes, "gone.bin");
  auto none = m->CreateAttachment();
  EXPECT_EQ(none->TakeData(), Bytes());
  m->SaveChanges();

  EXPECT_EQ(kept->TakeData(), bytes);
  EXPECT_EQ(kept->Get(tags::PR_ATTACH_DATA_BIN)->Bin(), bytes) << "still the message's";
  m->DeleteAttachment(gone->Number());
  EXPECT_EQ(gone->TakeData(), bytes);
  EXPECT_FALSE(gone->Get(tags::PR_ATTACH_DATA_BIN).has_value()) << "moved out";
  EXPECT_EQ(gone->TakeData(), Bytes());
  m->SaveChanges();
  auto stored = f.mailbox->OpenMessage(m->EntryId())->Attachments();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0]->Get(tags::PR_ATTACH_DATA_BIN)->Bin(), bytes);
}

}  // namespace
}  // namespace qv::mapi
