// A message file written without its identity: the copy read back has a
// search key of its own and neither the user properties nor the client
// links of the message it was saved from; its class, subject, body, the
// client's own named fields, recipients and attachments stay; the source
// file is left as it was.
#include "platform/mapi/message_file_identity.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/mapi/guid.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"

namespace qv::mapi {
namespace {

using testing::TempDir;

NamedProp IdentityUserProperty(const std::string& name) { return NamedProp::Name(psets::PS_PUBLIC_STRINGS, name); }

TEST(MessageFileIdentity, TheCopyKeepsItsContentAndLosesTheOriginalsIdentity) {
  TempDir dir;
  StorePtr store = Store::Create(":memory:", StoreKind::PersonalFile);
  MessagePtr task = store->Root()->CreateMessage();
  task->Set(tags::PR_MESSAGE_CLASS, PropValue::String("IPM.Task"));
  task->Set(tags::PR_SUBJECT, PropValue::String("Plan review"));
  task->Set(tags::PR_BODY, PropValue::String("Bring the drawings"));
  task->Set(task->NamedTag(IdentityUserProperty("qvSearchKey"), PT_STRING8, true), PropValue::String("0A0B"));
  task->Set(task->NamedTag(IdentityUserProperty("qvLinks"), PT_STRING8, true), PropValue::String("K1;K2;"));
  // A field of the client's own (the task's status) and its client links.
  task->Set(task->NamedTag(NamedProp::Id(psets::PSETID_Task, 0x8101), PT_LONG, true), PropValue::Long(2));
  task->Set(task->NamedTag(NamedProp::Id(psets::PSETID_Common, 0x8586), PT_MV_STRING8, true),
            PropValue::MultiString({"Bea Link"}));
  task->AddRecipient("Bea Link", "bea@example.com", "SMTP");
  task->SaveChanges();
  const Bytes originalKey = task->SearchKey();
  const std::string saved = dir.File("saved.msg");
  const std::string copy = dir.File("copy.msg");
  task->SaveAsFile(saved);

  WriteMessageFileWithoutIdentity(saved, copy);

  MessagePtr read = Message::LoadFromFile(copy);
  EXPECT_FALSE(read->SearchKey().empty());
  EXPECT_NE(read->SearchKey(), originalKey);
  for (const char* name : {"qvSearchKey", "qvLinks"}) {
    EXPECT_EQ(read->NamedTag(IdentityUserProperty(name), PT_STRING8, false), 0U) << name;
  }
  const PropTag links = read->NamedTag(NamedProp::Id(psets::PSETID_Common, 0x8586), PT_MV_STRING8, false);
  EXPECT_TRUE(links == 0 || !read->Get(links)) << "no client links";
  EXPECT_EQ(read->GetString(tags::PR_MESSAGE_CLASS), "IPM.Task");
  EXPECT_EQ(read->GetString(tags::PR_SUBJECT), "Plan review");
  EXPECT_EQ(read->GetString(tags::PR_BODY), "Bring the drawings");
  const PropTag status = read->NamedTag(NamedProp::Id(psets::PSETID_Task, 0x8101), PT_LONG, false);
  ASSERT_NE(status, 0U);
  ASSERT_TRUE(read->Get(status));
  EXPECT_EQ(read->Get(status)->Int(), 2);
  EXPECT_EQ(read->RecipientRows().size(), 1U);

  // The file saved from the original still is the original.
  MessagePtr source = Message::LoadFromFile(saved);
  EXPECT_EQ(source->SearchKey(), originalKey);
  const PropTag key = source->NamedTag(IdentityUserProperty("qvSearchKey"), PT_STRING8, false);
  ASSERT_NE(key, 0U);
  EXPECT_EQ(source->GetString(key), "0A0B");
}

}  // namespace
}  // namespace qv::mapi
