// Message::Peek reads a stored property in place for readers of long lists:
// it must hold what Get answers for every stored property - after a set, a
// delete, a save and a read of the saved message - and nothing for the
// computed ones, which only Get makes. HeldProps hands the stored ones over
// whole, in place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mapi/guid.h"
#include "platform/mapi/message.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"

namespace qv::mapi {
namespace {

class MessagePeek : public ::testing::Test {
 protected:
  testing::StoreFixture f = testing::StoreBuilder().Build();

  // Every property the message lists that Peek finds reads as Get reads
  // it; the subject and the named ones are found.
  static void ExpectPeekIsGet(const Message& m, const std::string& when) {
    for (const PropTag tag : m.PropTags()) {
      const auto got = m.Get(tag);
      const PropValue* peeked = m.Peek(tag);
      if (IsNamedId(IdOf(tag)) || tag == tags::PR_SUBJECT) {
        EXPECT_NE(peeked, nullptr) << when << ": " << std::hex << tag;
      }
      if (!peeked) continue;
      ASSERT_TRUE(got.has_value()) << when;
      EXPECT_TRUE(*peeked == *got) << when << ": " << std::hex << tag;
      EXPECT_EQ(m.HeldProps().Raw().count(tag), 1u) << "held: " << when << ": " << std::hex << tag;
    }
    // The held properties are the stored ones, read in place: each but the
    // flags (which Get completes) is what Peek finds, and none is computed.
    for (const auto& [tag, value] : m.HeldProps().Raw()) {
      if (tag != tags::PR_MESSAGE_FLAGS) {
        EXPECT_EQ(m.Peek(tag), &value) << when << ": " << std::hex << tag;
      }
    }
    for (const PropTag computed : {tags::PR_ENTRYID, tags::PR_PARENT_ENTRYID, tags::PR_RECORD_KEY}) {
      EXPECT_EQ(m.HeldProps().Raw().count(computed), 0u) << when << ": " << std::hex << computed;
    }
  }
};

TEST_F(MessagePeek, AStoredPropertyReadsInPlaceAsGetReadsItAndAComputedOneNotAtAll) {
  MessagePtr m = testing::AddMessage(*f.fileRoot, "Peeked");
  const PropTag list = m->NamedTag(NamedProp::Id(psets::PSETID_Common, 0x8585), PT_MV_BINARY, true);
  const PropTag names = m->NamedTag(NamedProp::Id(psets::PSETID_Common, 0x8586), PT_STRING8, true);
  m->Set(list, PropValue::Multi(PT_BINARY, {PropValue::Binary({1, 2}), PropValue::Binary({3})}));
  m->Set(names, PropValue::String("One; Two"));
  ExpectPeekIsGet(*m, "set");
  ASSERT_NE(m->Peek(list), nullptr);
  EXPECT_EQ(m->Peek(list)->Values().size(), 2u);
  EXPECT_EQ(m->Peek(names)->Str(), "One; Two");
  EXPECT_EQ(m->Peek(WithType(names, PT_UNICODE))->Str(), "One; Two") << "either string type";
  EXPECT_EQ(m->Peek(WithType(list, PT_UNSPECIFIED)), nullptr) << "a tag without a type finds nothing";
  m->SaveChanges();
  ExpectPeekIsGet(*m, "saved");
  for (const PropTag computed : {tags::PR_ENTRYID, tags::PR_MESSAGE_FLAGS, tags::PR_RECORD_KEY}) {
    EXPECT_TRUE(m->Get(computed).has_value()) << std::hex << computed;
    EXPECT_EQ(m->Peek(computed), nullptr) << std::hex << computed;
  }
  MessagePtr read = f.file->OpenMessage(m->EntryId());
  ExpectPeekIsGet(*read, "read again");
  EXPECT_EQ(read->Peek(list)->Values().size(), 2u);
  m->DeleteProp(list);
  EXPECT_EQ(m->Peek(list), nullptr);
  EXPECT_FALSE(m->Get(list).has_value());
}

}  // namespace
}  // namespace qv::mapi
